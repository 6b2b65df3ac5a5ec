#include "short/LinePeeling.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace qx::solver {

namespace {

// The cells next to `cell` on `grid`.
int NeighboursOf(const Grid& grid, int cell, std::array<int, 4>& around) {
    const int col = cell % grid.Cols();
    const int row = cell / grid.Cols();
    int count = 0;
    if (row > 0) {
        around[static_cast<std::size_t>(count++)] = cell - grid.Cols();
    }
    if (col > 0) {
        around[static_cast<std::size_t>(count++)] = cell - 1;
    }
    if (col + 1 < grid.Cols()) {
        around[static_cast<std::size_t>(count++)] = cell + 1;
    }
    if (row + 1 < grid.Rows()) {
        around[static_cast<std::size_t>(count++)] = cell + grid.Cols();
    }
    return count;
}

// Brings `tiles` (one or two) to the cells `homes` by the fewest moves that keep the empty cell
// on the cells marked `open`: a breadth-first search over the cells of these tiles and of the
// empty cell, in which every other tile is alike.
void PlaceTiles(Grid& grid, std::span<const int> tiles, std::span<const int> homes,
                const std::vector<bool>& open) {
    const int count = static_cast<int>(tiles.size());
    const int cells = grid.CellCount();
    struct State {
        std::array<int, 2> Tile{};
        int Empty = 0;
    };
    const auto encode = [&](const State& state) {
        int index = 0;
        for (int i = 0; i < count; ++i) {
            index = index * cells + state.Tile[static_cast<std::size_t>(i)];
        }
        return index * cells + state.Empty;
    };
    const auto decode = [&](int index) {
        State state;
        state.Empty = index % cells;
        index /= cells;
        for (int i = count - 1; i >= 0; --i) {
            state.Tile[static_cast<std::size_t>(i)] = index % cells;
            index /= cells;
        }
        return state;
    };
    const auto placed = [&](const State& state) {
        for (int i = 0; i < count; ++i) {
            if (state.Tile[static_cast<std::size_t>(i)] != homes[static_cast<std::size_t>(i)]) {
                return false;
            }
        }
        return true;
    };

    State start;
    for (int i = 0; i < count; ++i) {
        start.Tile[static_cast<std::size_t>(i)] = grid.CellOf(tiles[static_cast<std::size_t>(i)]);
    }
    start.Empty = grid.EmptyCell();
    if (placed(start)) {
        return;
    }
    std::size_t states = 1;
    for (int i = 0; i <= count; ++i) {
        states *= static_cast<std::size_t>(cells);
    }
    std::vector<std::int32_t> cameFrom(states, -1);
    std::vector<std::int32_t> queue{encode(start)};
    cameFrom[static_cast<std::size_t>(queue.front())] = queue.front();
    int goal = -1;
    std::array<int, 4> around{};
    for (std::size_t next = 0; next < queue.size() && goal < 0; ++next) {
        const int index = queue[next];
        const State state = decode(index);
        const int aroundCount = NeighboursOf(grid, state.Empty, around);
        for (int n = 0; n < aroundCount && goal < 0; ++n) {
            const int to = around[static_cast<std::size_t>(n)];
            if (!open[static_cast<std::size_t>(to)]) {
                continue;
            }
            State moved = state;
            moved.Empty = to;
            for (int i = 0; i < count; ++i) {
                if (moved.Tile[static_cast<std::size_t>(i)] == to) {
                    moved.Tile[static_cast<std::size_t>(i)] = state.Empty;
                }
            }
            const int movedIndex = encode(moved);
            if (cameFrom[static_cast<std::size_t>(movedIndex)] >= 0) {
                continue;
            }
            cameFrom[static_cast<std::size_t>(movedIndex)] = index;
            queue.push_back(movedIndex);
            if (placed(moved)) {
                goal = movedIndex;
            }
        }
    }
    if (goal < 0) {
        throw std::logic_error("tiles that cannot be brought home");
    }
    // The empty cell's way back from the goal; each of its steps presses the tile it enters.
    std::vector<int> emptyCells;
    for (int index = goal; cameFrom[static_cast<std::size_t>(index)] != index;
         index = cameFrom[static_cast<std::size_t>(index)]) {
        emptyCells.push_back(decode(index).Empty);
    }
    std::reverse(emptyCells.begin(), emptyCells.end());
    for (const int cell : emptyCells) {
        grid.Press(cell);
    }
}

} // namespace

SubBoard PeelLines(Grid& grid, SubBoard part, const PartFinished& finished) {
    std::vector<bool> open(static_cast<std::size_t>(grid.CellCount()), false);
    for (int cell = 0; cell < part.CellCount(); ++cell) {
        open[static_cast<std::size_t>(part.GridCell(grid, cell))] = true;
    }
    while (part.CellCount() > 1 && !finished(part.Cols, part.Rows)) {
        const bool row = part.Rows >= part.Cols;
        std::vector<int> line;
        line.reserve(static_cast<std::size_t>(std::max(part.Cols, part.Rows)));
        for (int i = 0; i < (row ? part.Cols : part.Rows); ++i) {
            line.push_back(part.GridCell(grid, row ? i : i * part.Cols));
        }
        for (std::size_t i = 0; i < line.size();) {
            const std::size_t together = line.size() - i == 2 ? 2 : 1;
            std::array<int, 2> tiles{};
            for (std::size_t j = 0; j < together; ++j) {
                tiles[j] = line[i + j] + 1; // the tile whose goal the cell is
            }
            PlaceTiles(grid, std::span(tiles.data(), together), std::span(&line[i], together),
                       open);
            for (std::size_t j = 0; j < together; ++j) {
                open[static_cast<std::size_t>(line[i + j])] = false;
            }
            i += together;
        }
        if (row) {
            ++part.Top;
            --part.Rows;
        } else {
            ++part.Left;
            --part.Cols;
        }
    }
    return part;
}

} // namespace qx::solver
