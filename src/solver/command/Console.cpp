#include "command/Console.h"

#include "command/PrintableName.h"
#include "command/Program.h"
#include "command/Texts.h"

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

} // namespace

Console::Console(std::ostream& out, std::ostream& err, ConsoleSettings settings)
    : FOut(out), FErr(err), FSettings(std::move(settings)) {}

bool Console::Result(std::string_view text) {
    const std::lock_guard lock(FMutex);
    if (FInterrupted) {
        return true;
    }
    ClearLine();
    errno = 0;
    FOut << text << std::flush;
    if (FOut) {
        return true;
    }
    const int error = errno;
    FErr << ProgramName << ": " << texts::CannotWriteResult(error) << "\n" << std::flush;
    return false;
}

void Console::Message(std::string_view text) {
    ErrorLines(std::string(ProgramName) + ": " + std::string(text) + "\n");
}

void Console::ErrorLines(std::string_view lines) {
    const std::lock_guard lock(FMutex);
    if (FInterrupted) {
        return;
    }
    ClearLine();
    FErr << lines << std::flush;
}

void Console::Note(std::string_view text) {
    if (FSettings.Terminal) {
        Message(text);
    }
}

void Console::BeginFile(const std::string& file) {
    BeginPosition(PrintableName(file));
}

void Console::BeginPosition(std::string printableName) {
    const std::lock_guard lock(FMutex);
    FFile = std::move(printableName);
    FSearchStart = Now();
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
    const auto elapsed = Now() - FSearchStart;
    if (elapsed < FSettings.Delay) {
        return;
    }
    Show(Fitted(*FFile, texts::SearchLine(status) + ", " + texts::Elapsed(elapsed)));
}

void Console::Tables(const TableWork& work) {
    if (!FSettings.Terminal) {
        return;
    }
    const std::lock_guard lock(FMutex);
    const auto now = Now();
    const auto same = [&work](const TableWork& other) {
        return other.Board == work.Board && other.Tables == work.Tables && other.What == work.What;
    };
    if (work.Over) {
        if (FWork && same(FWork->Kind)) {
            FWork.reset();
            ClearLine();
        }
        FSearchStart = now;
        return;
    }
    if (!FWork || !same(FWork->Kind)) {
        FWork = Work{work, now};
    }
    Work& current = *FWork;
    // A share a hair below 1 that the sum over the builders gives when they are all done still
    // counts as done.
    const int percent = std::clamp(static_cast<int>(work.Share * 100 + 1e-6), 0, 100);
    std::string progress;
    if (work.What == TableWork::Doing::Building) {
        if (percent <= current.Percent) {
            return;
        }
        current.Percent = percent;
        progress = std::to_string(percent) + " %, ";
    } else {
        // A wait reads the share that the other run publishes now and then, and tells its time
        // in between; once shown, the share stays, and never goes back.
        if (work.ShareKnown) {
            current.Percent = std::max(current.Percent, percent);
        }
        if (current.Percent >= 0) {
            progress = std::to_string(current.Percent) + " %, ";
        }
    }
    const auto elapsed = now - current.Start;
    if (elapsed < FSettings.Delay) {
        return;
    }
    Show(Fitted(texts::TableWorkLine(work), progress + texts::Elapsed(elapsed)));
}

void Console::Interrupted() {
    const std::lock_guard lock(FMutex);
    FInterrupted = true;
    if (!FSettings.Terminal) {
        return;
    }
    // The terminal echoes the key that sent the signal ("^C") where the cursor is: after the
    // line, or at the start of an empty one.
    constexpr std::size_t Echo = 2;
    const std::size_t width = std::min((FShown ? FShownWidth : 0) + Echo, LineWidth());
    FErr << "\r" << std::string(width, ' ') << "\r" << std::flush;
    FShown = false;
    FShownLine.clear();
}

std::chrono::steady_clock::time_point Console::Now() const {
    return FSettings.Now ? FSettings.Now() : std::chrono::steady_clock::now();
}

// The widest a line may be: one column short of the terminal, so that it never wraps.
std::size_t Console::LineWidth() const {
    return static_cast<std::size_t>(std::max(FSettings.Columns - 1, 1));
}

// "qx-solve: `subject`: `progress`" within the terminal's width. The progress is what the line
// is for: a long subject loses its beginning first, then, when too little of it would be left,
// the line its "qx-solve: "; only a terminal too narrow for the progress cuts that.
std::string Console::Fitted(std::string_view subject, std::string_view progress) const {
    constexpr std::string_view Separator = ": ";
    constexpr std::size_t LeastWorthThePrefix = 12; // characters of the subject
    const std::size_t width = LineWidth();
    const std::string prefix = std::string(ProgramName) + ": ";
    const std::size_t around = WidthOf(Separator) + WidthOf(progress);
    const std::size_t whole = WidthOf(subject);
    const auto line = [&](std::string_view start, std::size_t room) {
        std::string text(start);
        if (whole <= room) {
            text += subject;
        } else {
            text += "…";
            text += Tail(subject, room - 1);
        }
        text += Separator;
        text += progress;
        return text;
    };
    if (WidthOf(prefix) + whole + around <= width) {
        return line(prefix, whole);
    }
    if (WidthOf(prefix) + LeastWorthThePrefix + around <= width) {
        return line(prefix, width - WidthOf(prefix) - around);
    }
    if (around + 2 <= width) {
        return line({}, width - around);
    }
    return std::string(Head(progress, width));
}

void Console::Show(const std::string& line) {
    if (FInterrupted || (FShown && line == FShownLine)) {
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
