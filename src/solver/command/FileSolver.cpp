#include "command/FileSolver.h"

#include "Plural.h"
#include "SavedGame.h"
#include "base/BoardSizes.h"
#include "base/DescriptorSource.h"
#include "base/PrintableName.h"
#include "base/Solvability.h"
#include "base/SystemReason.h"
#include "command/Arrangement.h"
#include "command/Program.h"
#include "command/Replay.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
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

// A file opened for reading, closed with the object; -1 for none.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : FDescriptor(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (FDescriptor >= 0) {
            ::close(FDescriptor);
        }
    }

private:
    int FDescriptor;
};

struct FileBytes {
    std::optional<std::vector<std::uint8_t>> Bytes;
    std::string Problem; // why there are none
};

FileBytes ReadFile(const std::string& file) {
    FileBytes read;
    const bool standardInput = file == StandardInput;
    const int descriptor =
        standardInput ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        read.Problem = "Не удалось открыть файл: " + SystemReason(errno);
        return read;
    }
    const Descriptor owner(standardInput ? -1 : descriptor); // standard input stays open
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        read.Problem = "Не удалось прочитать файл: " + SystemReason(errno);
        return read;
    }
    if (S_ISDIR(status.st_mode)) {
        read.Problem = "Не удалось открыть файл: " + SystemReason(EISDIR);
        return read;
    }
    int readError = 0;
    const std::uint64_t size =
        S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
    read.Bytes = ReadSavedGameBytes(DescriptorSource(descriptor, readError), size);
    if (!read.Bytes) {
        read.Problem = "Не удалось прочитать файл: " + SystemReason(readError);
    }
    return read;
}

// What is wrong with `bytes`, which DecodeSavedGame refused.
std::string DecodingProblem(std::span<const std::uint8_t> bytes) {
    const SavedGameHeader header = ReadSavedGameHeader(bytes);
    std::string problem;
    switch (header.Fault) {
    case SavedGameFault::BadWidth:
        problem = "ширина значений " + std::to_string(header.Width) + ", а должна быть от 1 до " +
                  std::to_string(SavedGameMaxWidth);
        break;
    case SavedGameFault::BadDimensions:
        problem = "размер доски " + SizeName(header.Cols, header.Rows) + " вне пределов";
        break;
    case SavedGameFault::TooLarge:
        problem =
            "доска " + SizeName(header.Cols, header.Rows) + " слишком велика, чтобы её хранить";
        break;
    case SavedGameFault::Truncated:
    case SavedGameFault::None:
        // Either the header is cut short, and only its own length is known, or it is whole
        // and the cells are.
        if (bytes.empty()) {
            problem = "файл пуст";
        } else {
            const bool headerCut = header.Fault == SavedGameFault::Truncated;
            problem =
                "файл обрезан (" +
                CountedNoun(static_cast<std::int64_t>(bytes.size()), {"байт", "байта", "байт"}) +
                ", а нужно " + (headerCut ? "не меньше " : "") +
                std::to_string(headerCut ? SavedGameHeaderLength(header.Width) : header.Length) +
                ")";
        }
        break;
    }
    return "Файл повреждён или имеет неверный формат: " + problem;
}

// Why `answer` must not be given for `game`; empty when it reaches the goal in its moves.
std::string AnswerProblem(const SavedGame& game, const Answer& answer) {
    const Replay replay = ReplayOnBoard(game.Cols, game.Rows, game.Cells, answer.Tiles);
    const std::string stated = MovesText(static_cast<std::int64_t>(answer.Tiles.size()));
    if (!replay.Legal) {
        return "внутренняя ошибка: в найденном решении (" + stated + ") ход " +
               std::to_string(replay.Moves + 1) + " невозможен; решение не выведено";
    }
    if (!replay.Solved) {
        return "внутренняя ошибка: найденное решение (" + stated +
               ") не приводит к цели; решение не выведено";
    }
    return {};
}

// The first line: the length first, then, for an answer not proven shortest, the mark and the
// least number of moves a solution was proven to need, where one is known.
std::string AnswerText(const std::string& file, const Answer& answer) {
    std::string text =
        PrintableName(file) + ": " + MovesText(static_cast<std::int64_t>(answer.Tiles.size()));
    if (!answer.Shortest) {
        text += answer.LowerBound > 0
                    ? " (не кратчайшее; не меньше " + std::to_string(answer.LowerBound) + ")"
                    : " (не кратчайшее)";
    }
    text += "\n";
    for (std::size_t i = 0; i < answer.Tiles.size(); ++i) {
        if (i != 0) {
            text += ' ';
        }
        text += std::to_string(answer.Tiles[i]);
    }
    text += "\n";
    return text;
}

FileOutcome Solve(const std::string& file, const SolveContext& context, const BoardSolving& solve) {
    FileBytes read = ReadFile(file);
    if (!read.Bytes) {
        return Failure(StatusCannotOpen, read.Problem);
    }
    const SavedGameDecoding decoding = DecodeSavedGame(*read.Bytes);
    if (decoding.Fault != SavedGameFault::None) {
        return Failure(StatusDamaged, DecodingProblem(*read.Bytes));
    }
    read.Bytes.reset();
    const SavedGame& game = decoding.Game;
    if (std::string problems = ArrangementProblems(game); !problems.empty()) {
        return Failure(StatusNotABoard, std::move(problems));
    }
    if (!IsSolvable(game.Cols, game.Rows, game.Cells)) {
        return Failure(StatusUnsolvable,
                       "у этой расстановки нет решения: никакими ходами её не привести к цели");
    }
    if (AnsweringFor(game.Cols, game.Rows) == Answering::Refused) {
        return Failure(StatusTooLarge, "доска " + SizeName(game.Cols, game.Rows) +
                                           " слишком велика: решаются доски не больше " +
                                           SizeName(MaxGridSide, MaxGridSide) +
                                           " и все доски не более чем из " +
                                           std::to_string(MaxCellsShortest) + " клеток");
    }
    const Answer answer = solve(game.Cols, game.Rows, game.Cells, context);
    if (std::string problem = AnswerProblem(game, answer); !problem.empty()) {
        return Failure(StatusInternal, std::move(problem));
    }
    FileOutcome outcome;
    outcome.Answer = AnswerText(file, answer);
    return outcome;
}

} // namespace

FileOutcome SolveFile(const std::string& file, const SolveContext& context,
                      const BoardSolving& solve) {
    try {
        return Solve(file, context, solve);
    } catch (const std::exception& error) {
        return Failure(StatusInternal, FailureReason(error));
    }
}

} // namespace qx::solver
