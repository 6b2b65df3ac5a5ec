// The command run in the test's own process, as SolveCommandTest.cpp and
// SolveCommandPosixTest.cpp run it: a folder of its own for the files and for the cache, and
// the saved games and answers they share.
#pragma once

#include "SolverTestSupport.h"
#include "base/FileName.h"
#include "command/SolveCommand.h"
#include "storage/TableStore.h"
#include "support/SavedGameBytes.h"

#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

// In a namespace of their own rather than each file's, so that the fixture is one class for
// GoogleTest in both files.
namespace qx::solver::test {

namespace fs = std::filesystem;
using qx::test::Bytes;

inline void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The cells of a board of `count` cells in the goal position.
inline std::vector<std::int64_t> InOrder(int count) {
    std::vector<std::int64_t> cells(static_cast<std::size_t>(count));
    std::iota(cells.begin(), cells.end(), 1);
    cells.back() = 0;
    return cells;
}

inline Bytes Game(int cols, int rows, const std::vector<std::int64_t>& cells,
                  std::uint8_t width = 4) {
    std::vector<std::int64_t> values{cols, rows, 7};
    values.insert(values.end(), cells.begin(), cells.end());
    return qx::test::File(width, values);
}

// 1 2 / _ 3 / 5 4: pressing 3, then 4 brings it to 1 2 / 3 4 / 5 _.
inline const Bytes TwoMoves2x3 = Game(2, 3, {1, 2, 0, 3, 5, 4});
inline const Bytes Goal2x3 = Game(2, 3, {1, 2, 3, 4, 5, 0});
// A tall board is searched in its wide form, with the tables of that form.
inline constexpr const char* Table2x3 = "3x2-1.2.3.4.5.tbl";

// Answers as AnswerBoard does, once the tables of the board have been asked for as a search
// that needs them asks: the tests of the cache do not hang on which boards are easy enough to
// be answered without tables.
inline Answer WithTables(const CheckedBoard& board, const SolveContext& context,
                         const StopToken& budget) {
    context.Tables.TablesFor(TablesAnswering(board.Cols, board.Rows));
    return AnswerBoard(board, context, budget);
}

// The variables of a run's environment that name its cache folder, each when given. The first
// names the folder that holds qx/ on either system: XDG_CACHE_HOME, or LOCALAPPDATA on Windows.
struct CacheVariables {
    std::optional<std::string> XdgCacheHome;
    std::optional<std::string> Home;

    EnvironmentVariables Lookup() const {
        return [*this](std::string_view name) -> std::optional<std::string> {
            if (name == "XDG_CACHE_HOME" || name == "LOCALAPPDATA") {
                return XdgCacheHome;
            }
            return name == "HOME" ? Home : std::nullopt;
        };
    }
};

struct Outcome {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Each test has a folder of its own for the files and for the cache.
class SolveCommand : public ::testing::Test {
private:
    TemporaryFolder FFolder; // before FCache, which names a folder inside it

protected:
    fs::path Folder() const { return FFolder.Path(); }
    fs::path Cache() const { return Folder() / "cache"; }

    SolveEnvironment Environment() const {
        return {FCache.Lookup(), FInstalled,     FConsole,       FAnswering,
                nullptr,         FOutputColumns, FInputTerminal, {}};
    }

    // `out`, when given, takes the place of standard output.
    Outcome Solve(const std::vector<std::string>& args, std::ostream* out = nullptr) {
        std::ostringstream output;
        std::ostringstream err;
        Outcome run;
        run.Status = RunSolveCommand(args, out != nullptr ? *out : output, err, Environment());
        run.Out = output.str();
        run.Err = err.str();
        return run;
    }

    // Standard output and standard error on one screen, as on a terminal: everything in Out.
    Outcome SolveOnScreen(const std::vector<std::string>& args) {
        std::ostringstream screen;
        Outcome run;
        run.Status = RunSolveCommand(args, screen, screen, Environment());
        run.Out = screen.str();
        return run;
    }

    // The file `name` (UTF-8 on Windows) in the folder, by the name the command takes.
    std::string Put(const std::string& name, const Bytes& bytes) {
        const fs::path path = Folder() / PathOfName(name);
        WriteFile(path, bytes);
        return NameOfPath(path);
    }

    // The tables of the boards of 13 to 16 cells in the cache, from the folder the tests
    // share: they take a minute or two to build.
    void CopySharedTables() {
        fs::create_directories(Cache() / "qx");
        for (const auto& entry : fs::directory_iterator(SharedTableFolder())) {
            LinkSharedTable(NameOfPath(entry.path().filename()), Cache() / "qx");
        }
    }

    CacheVariables FCache{Cache().string(), std::nullopt};
    std::optional<fs::path> FInstalled;
    ConsoleSettings FConsole;
    BoardAnswering FAnswering;
    std::optional<int> FOutputColumns;
    bool FInputTerminal = false;
};

// The working folder changed for the life of the object.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder) : FPrevious(fs::current_path()) {
        fs::current_path(folder);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder() { fs::current_path(FPrevious); }

private:
    fs::path FPrevious;
};

} // namespace qx::solver::test
