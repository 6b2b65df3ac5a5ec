// Standard output and standard error of qx-solve, with the one line of progress on a terminal.
#pragma once

#include "base/SearchStatus.h"
#include "storage/TableWork.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace qx::solver {

struct ConsoleSettings {
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    bool Terminal = false; // standard error is a terminal: the only place progress is shown
    int Columns = 80;      // its width: a progress line never wraps
    // How long a search, a table build or a wait runs before its line appears.
    std::chrono::milliseconds Delay{1000};
    Clock Now; // empty: the steady clock
};

// Standard output and standard error of qx-solve, and on a terminal the one line of progress
// at the bottom of standard error, which is rewritten in place. That line is cleared before
// anything else is written to either stream, since on a terminal both are the same screen,
// and when what it shows ends. Every member may be called from any thread.
class Console {
public:
    Console(std::ostream& out, std::ostream& err, ConsoleSettings settings);

    // Writes the result of a file to standard output. When that fails, says why on standard
    // error and returns false.
    bool Result(std::string_view text);

    // "qx-solve: `text`" as a line of its own on standard error.
    void Message(std::string_view text);
    // `lines` (each ended by a line break) on standard error as they are.
    void ErrorLines(std::string_view lines);
    // "qx-solve: `text`" as a line of its own on standard error when it is a terminal, and
    // nothing otherwise: what a person at the screen wants to know, and a script does not.
    void Note(std::string_view text);

    // The file being solved from now on (its name as given: the line prints it escaped).
    void BeginFile(const std::string& file);
    // The position being solved from now on, by its name as printed (PositionNameText).
    void BeginPosition(std::string printableName);
    // The file is done: its line goes.
    void EndFile();
    // What the search of the current file is doing: the stage of a short answer when it has
    // one, else the bound. Its time counts from the start of the file or the end of the last
    // table work since, whichever came later: the search starts once its tables are there.
    void Searching(const SearchStatus& status);

    // What the tables are doing: a build (how far it has come) or a wait for another run (how
    // far the other's build has come, when it tells). One that lasts longer than the delay
    // shows its line, which goes when it is over. Reports of a build below a share already
    // shown are dropped: the builders report from several threads.
    void Tables(const TableWork& work);

    // The program is about to end on a signal: the line goes, with what the terminal may have
    // echoed after it ("^C"), and nothing is written after it, neither progress nor what the
    // work that the signal stops may still report as it ends.
    void Interrupted();

private:
    // The table work on the line, or waiting to be shown there.
    struct Work {
        TableWork Kind;
        std::chrono::steady_clock::time_point Start;
        int Percent = -1; // the highest share reported, of a build or of the build waited for
    };

    std::chrono::steady_clock::time_point Now() const;
    std::size_t LineWidth() const;
    std::string Fitted(std::string_view subject, std::string_view progress) const;
    void Show(const std::string& line);
    void ClearLine();

    std::ostream& FOut;
    std::ostream& FErr;
    ConsoleSettings FSettings;
    std::mutex FMutex; // guards everything below and both streams
    bool FShown = false;
    bool FInterrupted = false; // the workers may still report while the program ends
    std::string FShownLine;
    std::size_t FShownWidth = 0;
    std::optional<std::string> FFile; // printable
    std::chrono::steady_clock::time_point FSearchStart;
    std::optional<Work> FWork;
};

} // namespace qx::solver
