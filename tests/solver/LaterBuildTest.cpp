// The tables a run leaves for later, in the command: handed to a process of their own after the
// answer, and built there; here the process is the command itself, run in this one.
#include "command/LaterBuild.h"

#include "SolverTestSupport.h"
#include "TerminalScreen.h"
#include "command/SolveCommand.h"
#include "storage/TableFile.h"
#include "storage/TableFileReading.h"
#include "storage/TableLock.h"
#include "storage/TableStore.h"
#include "support/SavedGameBytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace qx::solver {
namespace {

namespace fs = std::filesystem;

// 1 2 / _ 3 / 5 4: two moves from the goal.
const std::vector<std::int64_t> TwoMoves2x3 = {2, 3, 0, 1, 2, 0, 3, 5, 4};
// The board whose tables the answers below leave for later.
const Shape Later(3, 3);

struct Outcome {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// What the process started for the tables did, in order.
struct Started {
    std::vector<std::string> Args;
    std::vector<std::string> Steps; // "under way", "lower", with what was true at each
    Outcome Run;
};

class LaterBuild : public ::testing::Test {
protected:
    fs::path Tables() const { return FFolder.Path() / "cache" / "qx"; }
    std::string LaterFile() const {
        return TableFileName(Later, OwnTables(Later).Layout.Patterns.front());
    }

    std::string Put(const std::string& name) {
        return test::PutValues(FFolder.Path() / name, TwoMoves2x3);
    }

    // Answers as the front door does, once the tables of Later have been noted for later, as a
    // search that a quicker set answered notes its own.
    static Answer WantingLater(const CheckedBoard& board, const SolveContext& context,
                               const StopToken& budget) {
        context.Tables.Want(OwnTables(Later));
        return AnswerBoard(board, context, budget);
    }

    SolveEnvironment Environment() {
        SolveEnvironment environment;
        const std::string cache = (FFolder.Path() / "cache").string();
        environment.Cache = [cache](std::string_view name) -> std::optional<std::string> {
            // The folder that holds qx/ on either system.
            return name == "XDG_CACHE_HOME" || name == "LOCALAPPDATA"
                       ? std::optional<std::string>(cache)
                       : std::nullopt;
        };
        environment.Console = FConsole;
        environment.Answering = WantingLater;
        if (FStarts) {
            environment.Later.Start = [this](const std::vector<std::string>& args) {
                return Start(args);
            };
        }
        return environment;
    }

    // The command run with `args`, standard output and error on one screen when `screen`.
    Outcome Run(const std::vector<std::string>& args, bool screen = false) {
        std::ostringstream out;
        std::ostringstream err;
        Outcome run;
        run.Status = RunSolveCommand(args, out, screen ? out : err, Environment());
        run.Out = out.str();
        run.Err = err.str();
        return run;
    }

    // The process for the tables, "started": the command run with `args` in this process, as
    // the program run with them would be, after a look at what the caller has shown by then.
    bool Start(const std::vector<std::string>& args) {
        Started& started = FStarted.emplace_back();
        started.Args = args;
        if (!FStartWorks) {
            return false;
        }
        started.Steps.push_back(std::string("answered before: ") + (FAnswered ? "yes" : "no"));
        SolveEnvironment child;
        child.Later.UnderWay = [this, &started] {
            const bool held = !TableLock::TryTake(Tables(), LaterFile()).has_value();
            const bool built = fs::exists(Tables() / LaterFile());
            started.Steps.push_back(std::string("under way: held ") + (held ? "yes" : "no") +
                                    ", built " + (built ? "yes" : "no"));
        };
        child.Later.Lower = [&started] { started.Steps.emplace_back("lower"); };
        std::ostringstream out;
        std::ostringstream err;
        started.Run.Status = RunSolveCommand(args, out, err, child);
        started.Run.Out = out.str();
        started.Run.Err = err.str();
        return true;
    }

    test::TemporaryFolder FFolder;
    ConsoleSettings FConsole;
    bool FStarts = true;
    bool FStartWorks = true;
    bool FAnswered = false;
    std::vector<Started> FStarted;
};

// The answer first; then the tables left for later are handed, by their file names, to a
// process of their own, which takes their locks, says it is under way, lowers its priority, and
// builds them into the cache; the run does not build them. A later run has nothing to hand over.
TEST_F(LaterBuild, AfterTheAnswerTheTablesGoToAProcessOfTheirOwn) {
    const std::string file = Put("a.qx");
    // The answer is out when the process starts: a stream that notes its first write.
    class Noting : public std::stringbuf {
    public:
        explicit Noting(bool& written) : FWritten(written) {}

    protected:
        std::streamsize xsputn(const char* text, std::streamsize count) override {
            FWritten = true;
            return std::stringbuf::xsputn(text, count);
        }

    private:
        bool& FWritten;
    };
    Noting noting(FAnswered);
    std::ostream out(&noting);
    std::ostringstream err;
    const std::vector<std::string> args{file};
    const int status = RunSolveCommand(args, out, err, Environment());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(noting.str(), file + ": 2 хода\n3 4\n");
    EXPECT_EQ(err.str(), "") << "said without a terminal";
    ASSERT_EQ(FStarted.size(), 1U);
    const Started& started = FStarted.front();
    EXPECT_EQ(started.Args,
              (std::vector<std::string>{"--build-later=" + Tables().string(), LaterFile()}));
    EXPECT_EQ(started.Steps, (std::vector<std::string>{"answered before: yes",
                                                       "under way: held yes, built no", "lower"}));
    EXPECT_EQ(started.Run.Status, 0);
    EXPECT_EQ(started.Run.Out + started.Run.Err, "");
    EXPECT_TRUE(LoadTableFile(Tables() / LaterFile(), Later, OwnTables(Later).Layout.Patterns[0])
                    .Table.has_value());

    EXPECT_EQ(Run({file}).Status, 0);
    EXPECT_EQ(FStarted.size(), 1U) << "nothing was left to build";
}

// The number of workers asked for goes to the process too; on a terminal the run says that the
// tables are built in the background.
TEST_F(LaterBuild, ThreadsAskedForGoAlongAndATerminalIsTold) {
    const std::string file = Put("a.qx");
    FConsole.Terminal = true;
    const Outcome run = Run({"--threads", "3", file}, true);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(test::ScreenLines(run.Out),
              (std::vector<std::string>{
                  file + ": 2 хода", "3 4",
                  "qx-solve: таблицы для доски 3×3 строятся в фоне, с низшим приоритетом"}));
    ASSERT_EQ(FStarted.size(), 1U);
    EXPECT_EQ(FStarted.front().Args, (std::vector<std::string>{"--build-later=" + Tables().string(),
                                                               "--threads=3", LaterFile()}));
}

// Without a way to start a process, or when it cannot start, the run builds the tables itself,
// after the answer, and says nothing of a background.
TEST_F(LaterBuild, WithoutAProcessOfTheirOwnTheRunBuildsThem) {
    const std::string file = Put("a.qx");
    FConsole.Terminal = true;
    FConsole.Delay = std::chrono::milliseconds(0);
    for (const bool starts : {false, true}) {
        fs::remove_all(Tables());
        FStarts = starts;
        FStartWorks = false;
        const Outcome run = Run({file}, true);
        EXPECT_EQ(run.Status, 0) << starts;
        EXPECT_EQ(run.Out.find("в фоне"), std::string::npos) << starts;
        EXPECT_NE(run.Out.find("построение таблиц для доски 3×3"), std::string::npos) << starts;
        EXPECT_TRUE(fs::is_regular_file(Tables() / LaterFile())) << starts;
    }
}

// A table already built, or one that another run is building, is handed to no one.
TEST_F(LaterBuild, NothingIsHandedOverThatIsBuiltOrBeingBuilt) {
    const std::string file = Put("a.qx");
    fs::create_directories(Tables());
    {
        const std::optional<TableLock> other = TableLock::TryTake(Tables(), LaterFile());
        ASSERT_TRUE(other && other->Held());
        EXPECT_EQ(Run({file}).Status, 0);
        EXPECT_TRUE(FStarted.empty()) << "another run is building it";
    }
    EXPECT_EQ(Run({file}).Status, 0);
    EXPECT_EQ(FStarted.size(), 1U);
    EXPECT_EQ(Run({file}).Status, 0);
    EXPECT_EQ(FStarted.size(), 1U) << "built already";
}

// The process for the tables builds only tables that a search asks for, into an absolute
// folder: any other names make a bad command line, and nothing is built.
TEST_F(LaterBuild, ABuildForLaterOfAnythingElseIsRefused) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
    };
    const std::string folder = "--build-later=" + Tables().string();
    const std::vector<Case> cases = {
        {"a table of no search", {folder, "3x3-1.2.3.tbl"}, 64},
        {"a file", {folder, "notes.txt"}, 64},
        {"no table", {folder}, 64},
        {"a relative folder", {"--build-later=cache", LaterFile()}, 64},
        {"a table of a search", {folder, LaterFile()}, 0},
    };
    for (const Case& c : cases) {
        fs::remove_all(Tables());
        FStarts = false;
        EXPECT_EQ(Run(c.args).Status, c.status) << c.name;
        EXPECT_EQ(fs::exists(Tables() / LaterFile()), c.status == 0) << c.name;
    }
}

} // namespace
} // namespace qx::solver
