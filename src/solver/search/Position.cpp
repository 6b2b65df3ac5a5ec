#include "search/Position.h"

#include "base/Manhattan.h"

#include <stdexcept>

namespace qx::solver {

Position::Position(int cols, int rows) : FCols(cols), FRows(rows) {
    if (cols < 1 || rows < 1 || cols > MaxSide || rows > MaxSide || cols * rows > MaxGridCells) {
        throw std::invalid_argument("board larger than a position holds");
    }
}

Position::Position(int cols, int rows, std::span<const std::int32_t> cells) : Position(cols, rows) {
    if (cells.size() != static_cast<std::size_t>(CellCount())) {
        throw std::invalid_argument("cells that do not fill the board");
    }
    std::array<bool, MaxGridCells> seen{};
    for (int cell = 0; cell < CellCount(); ++cell) {
        const std::int32_t tile = cells[static_cast<std::size_t>(cell)];
        if (tile < 0 || tile >= CellCount() || seen[static_cast<std::size_t>(tile)]) {
            throw std::invalid_argument("cells that are not one empty cell and the tiles");
        }
        seen[static_cast<std::size_t>(tile)] = true;
        FTileAt[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(tile);
        FCellOf[static_cast<std::size_t>(tile)] = static_cast<std::uint8_t>(cell);
    }
}

Position Position::Goal(int cols, int rows) {
    Position goal(cols, rows);
    for (int cell = 0; cell < goal.CellCount(); ++cell) {
        const int tile = cell + 1 == goal.CellCount() ? 0 : cell + 1;
        goal.FTileAt[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(tile);
        goal.FCellOf[static_cast<std::size_t>(tile)] = static_cast<std::uint8_t>(cell);
    }
    return goal;
}

int Position::Distance(int cellA, int cellB) const {
    return ManhattanDistance(cellA, cellB, FCols);
}

bool Position::IsGoal() const {
    for (int cell = 0; cell + 1 < CellCount(); ++cell) {
        if (FTileAt[static_cast<std::size_t>(cell)] != cell + 1) {
            return false;
        }
    }
    return true;
}

void Position::Press(int tile) {
    if (tile < 1 || tile >= CellCount()) {
        throw std::logic_error("press of a tile the board does not have");
    }
    const int from = CellOf(tile);
    const int empty = EmptyCell();
    if (!AreNeighbours(from, empty)) {
        throw std::logic_error("press of a tile away from the empty cell");
    }
    FTileAt[static_cast<std::size_t>(empty)] = static_cast<std::uint8_t>(tile);
    FTileAt[static_cast<std::size_t>(from)] = 0;
    FCellOf[static_cast<std::size_t>(tile)] = static_cast<std::uint8_t>(empty);
    FCellOf[0] = static_cast<std::uint8_t>(from);
}

std::vector<std::int32_t> Position::Values() const {
    return {FTileAt.begin(), FTileAt.begin() + CellCount()};
}

std::vector<Position> PositionsAlong(const Position& start, std::span<const int> tiles) {
    std::vector<Position> positions;
    positions.reserve(tiles.size() + 1);
    positions.push_back(start);
    for (const int tile : tiles) {
        positions.push_back(positions.back());
        positions.back().Press(tile);
    }
    return positions;
}

} // namespace qx::solver
