#include "command/FileSolver.h"

#include "SavedGame.h"
#include "base/DescriptorSource.h"
#include "command/AnswerOutput.h"
#include "command/Program.h"
#include "command/Texts.h"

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
        read.Problem = texts::CannotOpenFile(errno);
        return read;
    }
    const Descriptor owner(standardInput ? -1 : descriptor); // standard input stays open
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        read.Problem = texts::CannotReadFile(errno);
        return read;
    }
    if (S_ISDIR(status.st_mode)) {
        read.Problem = texts::CannotOpenFile(EISDIR);
        return read;
    }
    int readError = 0;
    const std::uint64_t size =
        S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
    read.Bytes = ReadSavedGameBytes(DescriptorSource(descriptor, readError), size);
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
