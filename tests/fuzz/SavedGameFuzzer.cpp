// Feeds arbitrary bytes to the saved-game reader. Whatever it accepts is set up on a board,
// written back out and read again, which must give the very same game.
#include "Board.h"
#include "Require.h"
#include "SavedGame.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qx::SavedGameDecoding decoding = qx::DecodeSavedGame(std::span(data, size));
    if (decoding.Fault != qx::SavedGameFault::None) {
        return 0;
    }
    const qx::SavedGame& game = decoding.Game;
    Require(game.Cols >= 1 && game.Rows >= 1);
    Require(game.Cells.size() ==
            static_cast<std::size_t>(game.Cols) * static_cast<std::size_t>(game.Rows));

    qx::Board board;
    board.SetCols(game.Cols, 0);
    board.SetRows(game.Rows, 0);
    board.SetMoves(game.Moves);
    for (int row = 0; row < game.Rows; ++row) {
        for (int col = 0; col < game.Cols; ++col) {
            board.SetCell(row, col, game.Cell(row, col));
        }
    }

    const auto bytes = qx::EncodeSavedGame(board);
    const qx::SavedGameDecoding again = qx::DecodeSavedGame(bytes);
    Require(again.Fault == qx::SavedGameFault::None);
    Require(again.Game.Cols == game.Cols && again.Game.Rows == game.Rows);
    Require(again.Game.Moves == game.Moves);
    Require(again.Game.Cells == game.Cells);
    return 0;
}
