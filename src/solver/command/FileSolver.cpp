#include "command/FileSolver.h"

#include "SavedGame.h"
#include "base/FileName.h"
#include "base/InputFile.h"
#include "command/AnswerOutput.h"
#include "command/Program.h"
#include "command/Texts.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

namespace qx::solver {

namespace {

FileOutcome Failure(int status, std::string message) {
    FileOutcome outcome;
    outcome.Status = status;
    outcome.Message = std::move(message);
    return outcome;
}

// The name that stands for standard input.
constexpr std::string_view StandardInput = "-";

struct FileBytes {
    std::optional<std::vector<std::uint8_t>> Bytes;
    std::string Problem; // why there are none
};

FileBytes ReadFile(const std::string& file) {
    FileBytes read;
    const InputFile input =
        file == StandardInput ? InputFile::StandardInput() : InputFile(PathOfName(file));
    if (input.OpenError() != 0) {
        read.Problem = texts::CannotOpenFile(input.OpenError());
        return read;
    }
    const InputFile::Kind kind = input.Inspect();
    if (kind.Error != 0) {
        read.Problem = texts::CannotReadFile(kind.Error);
        return read;
    }
    if (kind.Folder) {
        read.Problem = texts::CannotOpenFile(EISDIR);
        return read;
    }
    int readError = 0;
    read.Bytes = ReadSavedGameBytes(input.Source(readError), kind.Size);
    if (!read.Bytes) {
        read.Problem = texts::CannotReadFile(readError);
    }
    return read;
}

FileOutcome Solve(const std::string& file, const SolveContext& context,
                  const BoardAnswering& answering) {
    FileBytes read = ReadFile(file);
    if (!read.Bytes) {
        return Failure(StatusCannotOpen, read.Problem);
    }
    const SavedGameDecoding decoding = DecodeSavedGame(*read.Bytes);
    if (decoding.Fault != SavedGameFault::None) {
        return Failure(StatusDamaged, texts::DamagedGame(*read.Bytes));
    }
    read.Bytes.reset();
    const SavedGame& game = decoding.Game;
    const SolvedBoard solved = SolveBoard(game.Cols, game.Rows, game.Cells, context, {}, answering);
    switch (solved.Outcome) {
    case SolvedBoard::Verdict::NotABoard:
        return Failure(StatusNotABoard, texts::ArrangementProblems(solved.Faults, game.Cols));
    case SolvedBoard::Verdict::Unsolvable:
        return Failure(StatusUnsolvable, texts::Unsolvable());
    case SolvedBoard::Verdict::TooLarge:
        return Failure(StatusTooLarge, texts::TooLarge(game.Cols, game.Rows));
    case SolvedBoard::Verdict::WrongAnswer:
        return Failure(StatusInternal, texts::WrongAnswer(solved.Found, solved.Replayed));
    case SolvedBoard::Verdict::Answered:
        break;
    }
    FileOutcome outcome;
    outcome.Answer = AnswerLines(file, solved.Found);
    return outcome;
}

} // namespace

FileOutcome SolveFile(const std::string& file, const SolveContext& context,
                      const BoardAnswering& answering) {
    try {
        return Solve(file, context, answering);
    } catch (const std::exception& error) {
        return Failure(StatusInternal, texts::FailureReason(error));
    }
}

} // namespace qx::solver
