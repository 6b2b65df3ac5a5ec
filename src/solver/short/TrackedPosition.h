// A position that keeps the tiles pressed on it: the larger boards are taken apart on one.
#pragma once

#include "search/Position.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qx::solver {

// A position of any size up to MaxGridSide x MaxGridSide and the tiles pressed on it so far, in
// order. The shapes of the optimal search stop at 32 cells; a larger board is brought home on
// one of these, part by part.
class TrackedPosition {
public:
    explicit TrackedPosition(const Position& position) : FPosition(position) {}
    // `cells`: the tile on each cell, row by row, 0 for the empty cell.
    TrackedPosition(int cols, int rows, std::span<const std::int32_t> cells)
        : FPosition(cols, rows, cells) {}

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

} // namespace qx::solver
