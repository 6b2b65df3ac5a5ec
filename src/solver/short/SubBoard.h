// The bottom-right part of a board that is solved as a board of its own.
#pragma once

#include "short/TrackedPosition.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qx::solver {

// The part of a board from column Left and row Top to the bottom-right corner, whose tiles all
// have their goal cells in it: solved as a board of its own.
struct SubBoard {
    int Left = 0;
    int Top = 0;
    int Cols = 0;
    int Rows = 0;

    int CellCount() const { return Cols * Rows; }
    // The cell of `board` that is cell `cell` of the part.
    int BoardCell(const TrackedPosition& board, int cell) const {
        return (Top + cell / Cols) * board.Cols() + Left + cell % Cols;
    }
};

// The whole of `board` as a part.
SubBoard WholeOf(const TrackedPosition& board);

// The position of `part`, row by row, with each tile renamed after its goal cell in the part
// (tile t + 1 for the part's cell t), as on a board of the part's size.
std::vector<std::int32_t> SubBoardCells(const TrackedPosition& board, const SubBoard& part);

// Presses the tiles of a solution of `part` found on its own, named as SubBoardCells names them.
void PressInSubBoard(TrackedPosition& board, const SubBoard& part, std::span<const int> tiles);

} // namespace qx::solver
