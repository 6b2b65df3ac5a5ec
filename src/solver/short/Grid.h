#pragma once

#include "search/Position.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qx::solver {

// A position of any size up to MaxGridSide x MaxGridSide that records the tiles pressed on it.
// The shapes of the optimal search stop at 32 cells; the larger boards are taken apart on this
// one.
class Grid {
public:
    explicit Grid(const Position& position) : FPosition(position) {}
    // `cells`: the tile on each cell, row by row, 0 for the empty cell.
    Grid(int cols, int rows, std::span<const std::int32_t> cells) : FPosition(cols, rows, cells) {}

    const Position& Now() const { return FPosition; }
    int Cols() const { return FPosition.Cols(); }
    int Rows() const { return FPosition.Rows(); }
    int CellCount() const { return FPosition.CellCount(); }
    int TileAt(int cell) const { return FPosition.TileAt(cell); }
    int EmptyCell() const { return FPosition.EmptyCell(); }
    int CellOf(int tile) const { return FPosition.CellOf(tile); }
    // The cell where `tile` stands in the goal; the empty cell's is the last one.
    int GoalCell(int tile) const { return tile == 0 ? CellCount() - 1 : tile - 1; }

    // Presses the tile on `cell`, which must be next to the empty cell: it slides into the
    // empty cell and is recorded.
    void Press(int cell) { PressTile(TileAt(cell)); }
    // Presses `tile` wherever it stands.
    void PressTile(int tile) {
        FPosition.Press(tile);
        FPressed.push_back(tile);
    }
    const std::vector<int>& Pressed() const { return FPressed; }
    bool IsSolved() const { return FPosition.IsGoal(); }

private:
    Position FPosition;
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
