#include "short/SubBoard.h"

#include <stdexcept>

namespace qx::solver {

SubBoard WholeOf(const TrackedPosition& board) {
    return {0, 0, board.Cols(), board.Rows()};
}

std::vector<std::int32_t> SubBoardCells(const TrackedPosition& board, const SubBoard& part) {
    std::vector<std::int32_t> cells(static_cast<std::size_t>(part.CellCount()));
    for (int cell = 0; cell < part.CellCount(); ++cell) {
        const int tile = board.TileAt(part.BoardCell(board, cell));
        if (tile == 0) {
            continue;
        }
        const int home = board.GoalCell(tile);
        const int row = home / board.Cols() - part.Top;
        const int col = home % board.Cols() - part.Left;
        if (row < 0 || col < 0) {
            throw std::logic_error("tile whose goal lies outside the part");
        }
        cells[static_cast<std::size_t>(cell)] = row * part.Cols + col + 1;
    }
    return cells;
}

void PressInSubBoard(TrackedPosition& board, const SubBoard& part, std::span<const int> tiles) {
    for (const int tile : tiles) {
        if (tile < 1 || tile >= part.CellCount()) {
            throw std::logic_error("press of a tile the part does not have");
        }
        // The part's tile t is the tile whose goal is the part's cell t - 1.
        board.PressTile(part.BoardCell(board, tile - 1) + 1);
    }
}

} // namespace qx::solver
