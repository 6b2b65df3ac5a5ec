/*
 * Makes a board from a seed, by a plain random draw or by a search for one at a given distance,
 * and writes it as text or as a saved game. One engine, seeded once, supplies the randomness of
 * either way, so the seed has to be settled before it and reported afterwards. The cells then
 * become bytes, which go to standard output alone or to a file followed by a report.
 */
#include "command/NewPosition.h"

#include "Board.h"
#include "GameFiles.h"
#include "SavedGame.h"
#include "base/FileName.h"
#include "base/PositionText.h"
#include "base/RandomPosition.h"
#include "base/SystemErrors.h"
#include "command/PrintableName.h"
#include "command/Program.h"
#include "command/Texts.h"
#include "solve/PositionAtDistance.h"
#include "solve/SizePolicy.h"

#include <cerrno>
#include <random>

namespace qx::solver {

namespace {

// A seed of 64 bits from the system's source of randomness.
std::uint64_t FreshSeed() {
    std::random_device device;
    // Each call gives 32 bits, so two are joined; which of them runs first does not matter.
    return (static_cast<std::uint64_t>(device()) << 32U) ^ device();
}

// The bytes the game's Save writes for `cells`, with the move counter at 0.
std::vector<std::uint8_t> SavedGameOf(int cols, int rows, const std::vector<std::int32_t>& cells) {
    // The goal board only supplies the size: the loops replace every cell. The board keeps the
    // place of its empty cell apart from the cells, so both must be set to agree.
    Board board = Board::GoalPosition(cols, rows);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const std::int32_t tile =
                cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                      static_cast<std::size_t>(col)];
            board.SetCell(row, col, tile);
            if (tile == 0) {
                board.SetEmptyX(col);
                board.SetEmptyY(row);
            }
        }
    }
    board.SetMoves(0);
    return EncodeSavedGame(board);
}

} // namespace

int MakeNewPosition(const CommandSession& session) {
    const CommandLine& line = session.Line;
    const auto [cols, rows] = std::pair(line.NewCols, line.NewRows);
    const bool toOutput = line.NewFile == "-";
    if (toOutput && !line.AsText && session.OutputColumns) {
        session.Out.ErrorLines(texts::Usage(texts::SavedGameNotForTerminal()));
        return StatusUsage;
    }
    // Tests whether a seed was given, not its value, so a seed of 0 is honoured.
    const std::uint64_t seed = line.Seed ? *line.Seed : FreshSeed();
    std::mt19937_64 engine(seed);
    std::vector<std::int32_t> cells;
    if (line.Distance) {
        if (AnsweringFor(cols, rows) != Answering::Shortest) {
            session.Out.ErrorLines(texts::Usage(texts::DistanceOnlyForShortest(cols, rows)));
            return StatusUsage;
        }
        session.Out.BeginFile(line.NewFile);
        DistantPosition found;
        try {
            found = PositionAtDistance(cols, rows, *line.Distance, engine, session.Context);
        } catch (const std::exception& error) {
            // EndFile is called on this path as well as after a normal return, before any message
            // is written.
            session.Out.EndFile();
            session.Out.Message(texts::FailureReason(error));
            return StatusInternal;
        }
        session.Out.EndFile();
        switch (found.Result) {
        case DistantPosition::Outcome::TooFar:
            // A distance beyond the farthest is the caller's mistake and gives the usage status; a
            // search that finds nothing is an internal failure.
            session.Out.ErrorLines(
                texts::Usage(texts::DistanceTooFar(cols, rows, *line.Distance, found.Farthest)));
            return StatusUsage;
        case DistantPosition::Outcome::NotFound:
            session.Out.Message(texts::DistanceNotFound(*line.Distance, found.Solved));
            return StatusInternal;
        case DistantPosition::Outcome::Found:
            break;
        }
        cells = std::move(found.Cells);
    } else {
        cells = RandomPosition(cols, rows, engine);
    }

    // Made for a saved game too, as the report below may show it.
    const std::string text = BoardText(cols, rows, cells);
    std::vector<std::uint8_t> bytes;
    if (line.AsText) {
        bytes.assign(text.begin(), text.end());
    } else {
        bytes = SavedGameOf(cols, rows, cells);
    }
    if (toOutput) {
        // The view carries its length, so zero bytes in a saved game do not end it. No report
        // follows here, as it would mix with the position.
        const std::string_view written(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const int status = session.Out.Result(written) ? StatusSolved : StatusInternal;
        session.BuildForLater();
        return status;
    }
    // Cleared so that an error left by an earlier call is not reported as this write's.
    errno = 0;
    if (!WriteWholeFile(PathOfName(line.NewFile), bytes)) {
        const int error = LastSystemError();
        session.Out.Message(PrintableName(line.NewFile) + ": " + texts::CannotWriteFile(error));
        return StatusInternal;
    }
    std::string told = PrintableName(line.NewFile) + ": " +
                       texts::NewPositionMade(cols, rows, line.Distance, seed) + "\n";
    if (line.Show != CommandLine::Showing::None) {
        told += "\n" + text;
    }
    // If the report cannot be written the status is a failure, though the file has been made.
    const int status = session.Out.Result(told) ? StatusSolved : StatusInternal;
    session.BuildForLater();
    return status;
}

} // namespace qx::solver
