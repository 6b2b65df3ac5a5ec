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

// The cells of one or two tiles and of the empty cell, numbered densely: the cells as the
// digits of a number in base `cells`, the empty cell's last.
class TilesAndEmpty {
public:
    struct State {
        std::array<int, 2> Tile{};
        int Empty = 0;
    };

    TilesAndEmpty(int tiles, int cells) : FTiles(tiles), FCells(cells) {}

    // How many numbers there are.
    std::size_t Count() const {
        std::size_t count = 1;
        for (int i = 0; i <= FTiles; ++i) {
            count *= static_cast<std::size_t>(FCells);
        }
        return count;
    }

    int Encode(const State& state) const {
        int index = 0;
        for (int i = 0; i < FTiles; ++i) {
            index = index * FCells + state.Tile[static_cast<std::size_t>(i)];
        }
        return index * FCells + state.Empty;
    }

    State Decode(int index) const {
        State state;
        state.Empty = index % FCells;
        index /= FCells;
        for (int i = FTiles - 1; i >= 0; --i) {
            state.Tile[static_cast<std::size_t>(i)] = index % FCells;
            index /= FCells;
        }
        return state;
    }

private:
    int FTiles;
    int FCells;
};

// The cells the empty cell steps on, in order, in the fewest moves that bring `tiles` (one or
// two) to the cells `homes` while it keeps to the cells marked `open`: a breadth-first search
// over the cells of these tiles and of the empty cell, in which every other tile is alike.
std::vector<int> EmptyCellWay(const Grid& grid, std::span<const int> tiles,
                              std::span<const int> homes, const std::vector<bool>& open) {
    const TilesAndEmpty states(static_cast<int>(tiles.size()), grid.CellCount());
    const auto placed = [&](const TilesAndEmpty::State& state) {
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (state.Tile[i] != homes[i]) {
                return false;
            }
        }
        return true;
    };
    TilesAndEmpty::State start;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        start.Tile[i] = grid.CellOf(tiles[i]);
    }
    start.Empty = grid.EmptyCell();
    if (placed(start)) {
        return {};
    }
    // Each state reached, with the state it was first reached from; -1 for the others.
    std::vector<std::int32_t> cameFrom(states.Count(), -1);
    std::vector<std::int32_t> queue{states.Encode(start)};
    cameFrom[static_cast<std::size_t>(queue.front())] = queue.front();
    int goal = -1;
    std::array<int, 4> around{};
    for (std::size_t next = 0; next < queue.size() && goal < 0; ++next) {
        const int index = queue[next];
        const TilesAndEmpty::State state = states.Decode(index);
        const int aroundCount = NeighboursOf(grid, state.Empty, around);
        for (int n = 0; n < aroundCount && goal < 0; ++n) {
            const int to = around[static_cast<std::size_t>(n)];
            if (!open[static_cast<std::size_t>(to)]) {
                continue;
            }
            TilesAndEmpty::State moved = state;
            moved.Empty = to;
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                moved.Tile[i] = moved.Tile[i] == to ? state.Empty : moved.Tile[i];
            }
            const int movedIndex = states.Encode(moved);
            if (cameFrom[static_cast<std::size_t>(movedIndex)] >= 0) {
                continue;
            }
            cameFrom[static_cast<std::size_t>(movedIndex)] = index;
            queue.push_back(movedIndex);
            goal = placed(moved) ? movedIndex : goal;
        }
    }
    if (goal < 0) {
        throw std::logic_error("tiles that cannot be brought home");
    }
    std::vector<int> emptyCells;
    for (int index = goal; cameFrom[static_cast<std::size_t>(index)] != index;
         index = cameFrom[static_cast<std::size_t>(index)]) {
        emptyCells.push_back(states.Decode(index).Empty);
    }
    std::reverse(emptyCells.begin(), emptyCells.end());
    return emptyCells;
}

// Brings `tiles` home to `homes` as EmptyCellWay finds: each step of the empty cell presses
// the tile it enters.
void PlaceTiles(Grid& grid, std::span<const int> tiles, std::span<const int> homes,
                const std::vector<bool>& open) {
    for (const int cell : EmptyCellWay(grid, tiles, homes, open)) {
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
