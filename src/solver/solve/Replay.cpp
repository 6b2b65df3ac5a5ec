/*
 * Lays the given cells out on a Board and carries out each press as a move of the empty cell. An
 * index from tile to cell is kept in step with the board, so each press finds its tile directly.
 * The first press that fails ends the replay, with Legal and Solved still false and Moves counting
 * the presses before it.
 */
#include "solve/Replay.h"

#include "Board.h"

#include <vector>

namespace qx::solver {

Replay ReplayOnBoard(int cols, int rows, std::span<const std::int32_t> cells,
                     std::span<const int> tiles) {
    Replay replay;
    if (cols < 1 || rows < 1 ||
        cells.size() != static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows)) {
        return replay;
    }
    Board board = Board::GoalPosition(cols, rows);
    // Where each tile stands, so that a long answer on a large board needs no search per
    // press; -1 for the numbers that are not on the board.
    std::vector<std::int64_t> cellOf(cells.size(), -1);
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        const int row = static_cast<int>(cell / static_cast<std::size_t>(cols));
        const int col = static_cast<int>(cell % static_cast<std::size_t>(cols));
        const std::int32_t tile = cells[cell];
        board.SetCell(row, col, tile);
        // The empty cell's place is set apart from the cells, since the moves below are worked out
        // from it.
        if (tile == 0) {
            board.SetEmptyX(col);
            board.SetEmptyY(row);
        } else if (tile > 0 && static_cast<std::size_t>(tile) < cellOf.size()) {
            cellOf[static_cast<std::size_t>(tile)] = static_cast<std::int64_t>(cell);
        }
    }
    for (const int tile : tiles) {
        if (tile <= 0 || static_cast<std::size_t>(tile) >= cellOf.size() ||
            cellOf[static_cast<std::size_t>(tile)] < 0) {
            return replay;
        }
        const auto cell = static_cast<std::size_t>(cellOf[static_cast<std::size_t>(tile)]);
        const int row = static_cast<int>(cell / static_cast<std::size_t>(cols));
        const int col = static_cast<int>(cell % static_cast<std::size_t>(cols));
        const int emptyX = board.EmptyX();
        const int emptyY = board.EmptyY();
        const auto move = MoveForPress(col, row, emptyX, emptyY);
        if (board.Cell(row, col) != tile || !move || !board.MoveEmpty(*move)) {
            return replay;
        }
        // The tile now stands where the empty cell was before the move: with 4 columns, emptyY 2
        // and emptyX 1 give cell 9.
        cellOf[static_cast<std::size_t>(tile)] = static_cast<std::int64_t>(emptyY) * cols + emptyX;
        ++replay.Moves;
    }
    // Reached with no tiles too: an empty list is legal, and solved only if the cells already
    // were.
    replay.Legal = true;
    replay.Solved = board.IsSolved();
    return replay;
}

} // namespace qx::solver
