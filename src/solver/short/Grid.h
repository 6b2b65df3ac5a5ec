#pragma once

#include "base/BoardSizes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace qx::solver {

// A board of any size up to MaxGridSide x MaxGridSide that records the tiles pressed on it. The
// shapes of the optimal search stop at 32 cells; the larger boards are taken apart on this one.
class Grid {
public:
    // `cells`: the tile on each cell, row by row, 0 for the empty cell.
    Grid(int cols, int rows, std::span<const std::int32_t> cells);

    int Cols() const { return FCols; }
    int Rows() const { return FRows; }
    int CellCount() const { return FCols * FRows; }
    int TileAt(int cell) const { return FTiles[static_cast<std::size_t>(cell)]; }
    int EmptyCell() const { return FEmpty; }
    int CellOf(int tile) const;
    // The cell where `tile` stands in the goal; the empty cell's is the last one.
    int GoalCell(int tile) const { return tile == 0 ? CellCount() - 1 : tile - 1; }
    bool AreNeighbours(int cellA, int cellB) const;

    // Presses the tile on `cell`, which must be next to the empty cell: it slides into the
    // empty cell and is recorded.
    void Press(int cell);
    // Presses `tile` wherever it stands.
    void PressTile(int tile) { Press(CellOf(tile)); }
    const std::vector<int>& Pressed() const { return FPressed; }
    bool IsSolved() const;

private:
    int FCols;
    int FRows;
    int FEmpty = 0;
    std::array<std::uint8_t, MaxGridCells> FTiles{};
    std::vector<int> FPressed;
};

// The part of a board from column Left and row Top to the bottom-right corner, whose tiles all
// have their goal cells in it: solved as a board of its own.
struct SubBoard {
    int Left = 0;
    int Top = 0;
    int Cols = 0;
    int Rows = 0;

    int CellCount() const { return Cols * Rows; }
    // The cell of `grid` that is cell `cell` of the part.
    int GridCell(const Grid& grid, int cell) const {
        return (Top + cell / Cols) * grid.Cols() + Left + cell % Cols;
    }
};

// The whole of `grid` as a part.
SubBoard WholeOf(const Grid& grid);

// The position of `part`, row by row, with each tile renamed after its goal cell in the part
// (tile t + 1 for the part's cell t), as on a board of the part's size.
std::vector<std::int32_t> SubBoardCells(const Grid& grid, const SubBoard& part);

// Presses the tiles of a solution of `part` found on its own, named as SubBoardCells names them.
void PressInSubBoard(Grid& grid, const SubBoard& part, std::span<const int> tiles);

} // namespace qx::solver
