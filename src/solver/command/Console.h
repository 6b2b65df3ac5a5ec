#pragma once

#include "base/Progress.h"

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
    // How long a search or a table build runs before its line appears.
    std::chrono::milliseconds Delay{1000};
    Clock Now; // empty: the steady clock
};

// Standard output and standard error of qx-solve, and on a terminal the one line of progress
// at the bottom of standard error, which is rewritten in place. That line is cleared before
// anything else is written to either stream, since on a terminal both are the same screen.
// Every member may be called from any thread.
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

    // The file being solved from now on: a search on it that has run for longer than the
    // delay (counted from here) shows its line.
    void BeginFile(std::string file);
    // The search of the file is over: its line goes.
    void EndFile();
    // What the search of the current file is doing.
    void Searching(const SearchStatus& status);

    // How far the build of the tables for boards of `cols` x `rows` has come, from 0 to 1. A
    // build that lasts longer than the delay shows its line, which stays on the screen at
    // 100 %. Reports for a size after it reached 100 %, or below a share already shown, are
    // dropped: the builders report from several threads.
    void Building(int cols, int rows, double share);

private:
    struct Build {
        int Cols = 0;
        int Rows = 0;
        std::chrono::steady_clock::time_point Start;
        int Percent = -1; // the highest reported
        bool Shown = false;
        bool Finished = false;
    };

    std::chrono::steady_clock::time_point Now() const;
    std::string Fitted(std::string_view text, std::string_view file = {}) const;
    void Show(const std::string& line);
    void ClearLine();

    std::ostream& FOut;
    std::ostream& FErr;
    ConsoleSettings FSettings;
    std::mutex FMutex; // guards everything below and both streams
    bool FShown = false;
    std::string FShownLine;
    std::size_t FShownWidth = 0;
    std::optional<std::string> FFile;
    std::chrono::steady_clock::time_point FFileStart;
    std::optional<Build> FBuild;
};

} // namespace qx::solver
