// Loads arbitrary files as the Load command does: the bounded reader over the file, the decoder,
// then the game laid on a board. Whatever is laid whole is written back out and read again,
// which must give the very same game. The input's first two bytes say how the file reads (see
// FuzzedFile.h).
#include "Board.h"
#include "FuzzedFile.h"
#include "Outcomes.h"
#include "Require.h"
#include "SavedGame.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

namespace {

enum class Outcome {
    ReadFailed,
    BadWidth,
    BadDimensions,
    TooLarge,
    Truncated,
    Applied,
    SecondEmptyCell,
};

Outcomes<Outcome, 7> reached({"read-failed", "fault-bad-width", "fault-bad-dimensions",
                              "fault-too-large", "fault-truncated", "applied",
                              "second-empty-cell"});

constexpr std::size_t LargestHeader = qx::SavedGameHeaderLength(qx::SavedGameMaxWidth);

Outcome FaultOutcome(qx::SavedGameFault fault) {
    switch (fault) {
    case qx::SavedGameFault::BadWidth:
        return Outcome::BadWidth;
    case qx::SavedGameFault::BadDimensions:
        return Outcome::BadDimensions;
    case qx::SavedGameFault::TooLarge:
        return Outcome::TooLarge;
    default:
        return Outcome::Truncated;
    }
}

bool SameGame(const qx::SavedGame& a, const qx::SavedGame& b) {
    return a.Cols == b.Cols && a.Rows == b.Rows && a.Moves == b.Moves && a.Cells == b.Cells;
}

// Where the cells holding 0 stand, in the file's order.
std::vector<std::size_t> EmptyCells(const qx::SavedGame& game) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < game.Cells.size(); ++i) {
        if (game.Cells[i] == 0) {
            at.push_back(i);
        }
    }
    return at;
}

void CheckApplied(const qx::SavedGame& game, std::span<const std::uint8_t> read) {
    // The board of a running game, as the window holds one when Load is chosen.
    qx::Board board;
    board.NewGame(1);
    std::int64_t seed = 1;
    const qx::SavedGameApplying applying =
        qx::ApplySavedGame(board, game, [&seed] { return ++seed; });

    Require(board.Cols() == game.Cols && board.Rows() == game.Rows);
    Require(board.Moves() == game.Moves);
    const std::vector<std::size_t> empty = EmptyCells(game);
    const auto cols = static_cast<std::size_t>(game.Cols);
    // A second empty cell stops the laying just after it.
    const bool stops = empty.size() >= 2;
    Require(applying ==
            (stops ? qx::SavedGameApplying::SecondEmptyCell : qx::SavedGameApplying::Applied));
    const std::size_t laid = stops ? empty[1] + 1 : game.Cells.size();
    for (std::size_t i = 0; i < laid; ++i) {
        Require(board.Cell(static_cast<int>(i / cols), static_cast<int>(i % cols)) ==
                game.Cells[i]);
    }
    if (!empty.empty()) {
        Require(board.EmptyX() == static_cast<int>(empty[0] % cols));
        Require(board.EmptyY() == static_cast<int>(empty[0] / cols));
    } else {
        Require(board.Contains(board.EmptyY(), board.EmptyX()));
    }
    if (stops) {
        reached.Note(Outcome::SecondEmptyCell);
        return;
    }
    reached.Note(Outcome::Applied);

    const std::vector<std::uint8_t> saved = qx::EncodeSavedGame(board);
    const qx::SavedGameDecoding again = qx::DecodeSavedGame(saved);
    Require(again.Fault == qx::SavedGameFault::None);
    Require(SameGame(again.Game, game));
    if (read[0] == qx::SavedGameWidth) {
        Require(std::ranges::equal(saved, read));
    }

    // The game goes on from the loaded board.
    for (const qx::TMoveDir dir : {qx::mdRight, qx::mdDown, qx::mdLeft, qx::mdUp}) {
        const int x = board.EmptyX();
        const int y = board.EmptyY();
        if (board.MoveEmpty(dir)) {
            Require(std::abs(board.EmptyX() - x) + std::abs(board.EmptyY() - y) == 1);
        }
        static_cast<void>(board.IsSolved());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    std::atexit([] { reached.Print(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedFile file(std::span(data, size));
    const std::optional<std::vector<std::uint8_t>> read =
        qx::ReadSavedGameBytes(file.Source(), file.AnnouncedSize());
    // Nothing exactly when a read failed.
    Require(read.has_value() == !file.Failed());
    if (!read) {
        reached.Note(Outcome::ReadFailed);
        return 0;
    }
    // The start of the file, taken without reading further than the largest header or the game.
    Require(read->size() <= file.Bytes().size());
    Require(std::ranges::equal(*read, file.Bytes().first(read->size())));
    Require(file.Delivered() <= std::max(LargestHeader, read->size()));

    const qx::SavedGameDecoding decoding = qx::DecodeSavedGame(*read);
    // What the reader leaves out changes nothing.
    const qx::SavedGameDecoding whole = qx::DecodeSavedGame(file.Bytes());
    Require(decoding.Fault == whole.Fault);
    if (decoding.Fault != qx::SavedGameFault::None) {
        reached.Note(FaultOutcome(decoding.Fault));
        return 0;
    }
    const qx::SavedGame& game = decoding.Game;
    Require(SameGame(game, whole.Game));
    Require(read->size() == qx::SavedGameLength(*read)); // nothing after the game
    Require(game.Cols >= 1 && game.Rows >= 1);
    Require(game.Cells.size() ==
            static_cast<std::size_t>(game.Cols) * static_cast<std::size_t>(game.Rows));

    CheckApplied(game, *read);
    return 0;
}
