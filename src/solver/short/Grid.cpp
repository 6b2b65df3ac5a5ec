#include "short/Grid.h"

#include <cstdlib>
#include <stdexcept>

namespace qx::solver {

Grid::Grid(int cols, int rows, std::span<const std::int32_t> cells) : FCols(cols), FRows(rows) {
    if (cols < 1 || rows < 1 || cols > MaxGridSide || rows > MaxGridSide ||
        cells.size() != static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows)) {
        throw std::invalid_argument("board outside the sizes answered");
    }
    std::array<bool, MaxGridCells> seen{};
    for (int cell = 0; cell < CellCount(); ++cell) {
        const std::int32_t tile = cells[static_cast<std::size_t>(cell)];
        if (tile < 0 || tile >= CellCount() || seen[static_cast<std::size_t>(tile)]) {
            throw std::invalid_argument("cells that are not one empty cell and the tiles");
        }
        seen[static_cast<std::size_t>(tile)] = true;
        FTiles[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(tile);
        if (tile == 0) {
            FEmpty = cell;
        }
    }
}

int Grid::CellOf(int tile) const {
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (FTiles[static_cast<std::size_t>(cell)] == tile) {
            return cell;
        }
    }
    throw std::invalid_argument("tile not on the board");
}

bool Grid::AreNeighbours(int cellA, int cellB) const {
    const int rowSteps = std::abs(cellA / FCols - cellB / FCols);
    const int colSteps = std::abs(cellA % FCols - cellB % FCols);
    return rowSteps + colSteps == 1;
}

void Grid::Press(int cell) {
    if (cell < 0 || cell >= CellCount() || !AreNeighbours(cell, FEmpty)) {
        throw std::logic_error("press of a tile away from the empty cell");
    }
    const std::uint8_t tile = FTiles[static_cast<std::size_t>(cell)];
    FTiles[static_cast<std::size_t>(FEmpty)] = tile;
    FTiles[static_cast<std::size_t>(cell)] = 0;
    FEmpty = cell;
    FPressed.push_back(tile);
}

bool Grid::IsSolved() const {
    for (int cell = 0; cell + 1 < CellCount(); ++cell) {
        if (FTiles[static_cast<std::size_t>(cell)] != cell + 1) {
            return false;
        }
    }
    return true;
}

SubBoard WholeOf(const Grid& grid) {
    return {0, 0, grid.Cols(), grid.Rows()};
}

std::vector<std::int32_t> SubBoardCells(const Grid& grid, const SubBoard& part) {
    std::vector<std::int32_t> cells(static_cast<std::size_t>(part.CellCount()));
    for (int cell = 0; cell < part.CellCount(); ++cell) {
        const int tile = grid.TileAt(part.GridCell(grid, cell));
        if (tile == 0) {
            continue;
        }
        const int home = grid.GoalCell(tile);
        const int row = home / grid.Cols() - part.Top;
        const int col = home % grid.Cols() - part.Left;
        if (row < 0 || col < 0) {
            throw std::logic_error("tile whose goal lies outside the part");
        }
        cells[static_cast<std::size_t>(cell)] = row * part.Cols + col + 1;
    }
    return cells;
}

void PressInSubBoard(Grid& grid, const SubBoard& part, std::span<const int> tiles) {
    for (const int tile : tiles) {
        if (tile < 1 || tile >= part.CellCount()) {
            throw std::logic_error("press of a tile the part does not have");
        }
        // The part's tile t is the tile whose goal is the part's cell t - 1.
        grid.PressTile(part.GridCell(grid, tile - 1) + 1);
    }
}

} // namespace qx::solver
