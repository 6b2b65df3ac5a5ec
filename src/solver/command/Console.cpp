#include "command/Console.h"

#include "base/BoardSizes.h"
#include "base/SystemReason.h"
#include "command/Program.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace qx::solver {

namespace {

// Each character of the program's lines takes one column, so a line's width is the number of
// its UTF-8 characters.
bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
}

std::size_t WidthOf(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The first `width` characters of `text`.
std::string_view Head(std::string_view text, std::size_t width) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (StartsCharacter(text[at]) && characters++ == width) {
            return text.substr(0, at);
        }
    }
    return text;
}

// The last `width` characters of `text`.
std::string_view Tail(std::string_view text, std::size_t width) {
    std::size_t characters = 0;
    for (std::size_t at = text.size(); at-- > 0;) {
        if (StartsCharacter(text[at]) && ++characters == width) {
            return text.substr(at);
        }
    }
    return text;
}

// The boards that the tables of boards of `cols` x `rows` serve: "доски 4×4", or "досок 4×3 и
// 3×4" for a board that is not square, whose reflection shares its tables.
std::string BoardsOfTables(int cols, int rows) {
    if (cols == rows) {
        return "доски " + SizeName(cols, rows);
    }
    // NOLINTNEXTLINE(readability-suspicious-call-argument): the reflection's size, on purpose
    const std::string reflected = SizeName(rows, cols);
    return "досок " + SizeName(cols, rows) + " и " + reflected;
}

std::string ElapsedText(std::chrono::steady_clock::duration elapsed) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    if (seconds < 60) {
        return std::to_string(seconds) + " с";
    }
    const auto rest = seconds % 60;
    return std::to_string(seconds / 60) + " мин " + (rest < 10 ? "0" : "") + std::to_string(rest) +
           " с";
}

} // namespace

Console::Console(std::ostream& out, std::ostream& err, ConsoleSettings settings)
    : FOut(out), FErr(err), FSettings(std::move(settings)) {}

bool Console::Result(std::string_view text) {
    const std::lock_guard lock(FMutex);
    ClearLine();
    errno = 0;
    FOut << text << std::flush;
    if (FOut) {
        return true;
    }
    const int error = errno;
    FErr << ProgramName << ": не удалось вывести результат: " << SystemReason(error) << "\n"
         << std::flush;
    return false;
}

void Console::Message(std::string_view text) {
    ErrorLines(std::string(ProgramName) + ": " + std::string(text) + "\n");
}

void Console::ErrorLines(std::string_view lines) {
    const std::lock_guard lock(FMutex);
    ClearLine();
    FErr << lines << std::flush;
}

void Console::BeginFile(std::string file) {
    const std::lock_guard lock(FMutex);
    FFile = std::move(file);
    FFileStart = Now();
}

void Console::EndFile() {
    const std::lock_guard lock(FMutex);
    ClearLine();
    FFile.reset();
}

void Console::Searching(const SearchStatus& status) {
    if (!FSettings.Terminal) {
        return;
    }
    const std::lock_guard lock(FMutex);
    if (!FFile) {
        return;
    }
    const auto elapsed = Now() - FFileStart;
    if (elapsed < FSettings.Delay) {
        return;
    }
    std::string doing = "поиск, ";
    if (status.Bound > 0) {
        doing += "ходов не меньше " + std::to_string(status.Bound) + ", ";
    }
    Show(Fitted(doing + ElapsedText(elapsed), *FFile));
}

void Console::Building(int cols, int rows, double share) {
    if (!FSettings.Terminal) {
        return;
    }
    const std::lock_guard lock(FMutex);
    const auto now = Now();
    if (!FBuild || FBuild->Cols != cols || FBuild->Rows != rows) {
        FBuild = Build{cols, rows, now};
    }
    Build& build = *FBuild;
    // A share a hair below 1 that the sum over the builders gives when they are all done
    // still counts as done.
    const int percent = std::clamp(static_cast<int>(share * 100 + 1e-6), 0, 100);
    if (build.Finished || percent <= build.Percent) {
        return;
    }
    build.Percent = percent;
    build.Finished = percent == 100;
    build.Shown = build.Shown || now - build.Start >= FSettings.Delay;
    if (!build.Shown) {
        return;
    }
    Show(Fitted("построение таблиц для " + BoardsOfTables(cols, rows) + ": " +
                std::to_string(percent) + " %"));
    if (build.Finished) {
        FErr << "\n" << std::flush;
        FShown = false;
        FShownLine.clear();
    }
}

std::chrono::steady_clock::time_point Console::Now() const {
    return FSettings.Now ? FSettings.Now() : std::chrono::steady_clock::now();
}

// "qx-solve: `file`: `text`", or "qx-solve: `text`" without a file, within the terminal's
// width: a long file name loses its beginning first, then the line its end.
std::string Console::Fitted(std::string_view text, std::string_view file) const {
    const std::size_t width = static_cast<std::size_t>(std::max(FSettings.Columns - 1, 1));
    const std::string prefix = std::string(ProgramName) + ": ";
    std::string line = prefix;
    if (!file.empty()) {
        const std::size_t around = WidthOf(prefix) + WidthOf(": ") + WidthOf(text);
        if (around + WidthOf(file) > width && around + 2 <= width) {
            line += "…";
            line += Tail(file, width - around - 1);
        } else {
            line += file;
        }
        line += ": ";
    }
    line += text;
    return std::string(Head(line, width));
}

void Console::Show(const std::string& line) {
    if (FShown && line == FShownLine) {
        return;
    }
    const std::size_t width = WidthOf(line);
    FErr << "\r" << line;
    if (FShown && FShownWidth > width) {
        FErr << std::string(FShownWidth - width, ' ');
    }
    FErr << std::flush;
    FShown = true;
    FShownLine = line;
    FShownWidth = width;
}

// Spaces over the line rather than an escape sequence: every terminal understands them, and
// the line never wraps, so a carriage return reaches its start.
void Console::ClearLine() {
    if (!FShown) {
        return;
    }
    FErr << "\r" << std::string(FShownWidth, ' ') << "\r" << std::flush;
    FShown = false;
    FShownLine.clear();
}

} // namespace qx::solver
