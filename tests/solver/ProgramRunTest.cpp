// The built qx-solve itself, as a user runs it: on a terminal, into a pipe, onto a full disk,
// two at once on one cache, ended by a signal.

#include "ProgramRunning.h"
#include "SolverTestSupport.h"
#include "TerminalScreen.h"
#include "storage/TableFile.h"
#include "storage/TableFileReading.h"
#include "storage/TableFileWriting.h"
#include "storage/TableLock.h"
#include "support/SavedGameBytes.h"
#include "tables/PlacementIndex.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <random>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace qx::solver {
namespace {

namespace fs = std::filesystem;
using test::Output;

// 1 2 3 4 / 5 6 7 8 / 9 10 11 _ after a position 49 moves away: far enough that its tables
// are built, small enough that they build in a blink.
const Cells Far4x3 = {0, 11, 10, 9, 8, 7, 6, 5, 4, 3, 1, 2};

// The width of the terminal a program runs on: the moves are wrapped at it.
constexpr int TerminalColumns = 80;

using test::EventNames;
using test::FolderWatch;
using test::TemporaryFilesIn;

// The fields of a line of /proc/PID/stat or /proc/PID/task/TID/stat, from the state on (the
// name before it, in parentheses, may hold blanks): proc(5) numbers them from 1, the state 3.
std::vector<std::string> StatFields(const fs::path& file) {
    std::ifstream stat(file);
    std::string line;
    std::getline(stat, line);
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;) {
        fields.push_back(field);
    }
    return fields;
}
constexpr std::size_t StatSession = 6 - 3;
constexpr std::size_t StatTerminal = 7 - 3;
constexpr std::size_t StatNice = 19 - 3;
constexpr std::size_t StatPolicy = 41 - 3;

class ProgramRun : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (FFolder.Path() / name).string(); }
    std::string Put(const std::string& name, const std::vector<std::int64_t>& values) {
        return test::PutValues(PathOf(name), values);
    }
    std::string Put(const std::string& name, const Shape& shape, const Cells& cells) {
        return test::PutGame(FFolder.Path() / name, shape, cells);
    }
    fs::path Cache() const { return FFolder.Path() / "cache"; }
    fs::path Tables() const { return Cache() / "qx"; }

    static std::unique_ptr<test::ProgramRun> Start(const std::vector<std::string>& args,
                                                   const fs::path& cache,
                                                   Output output = Output::Pipes,
                                                   const std::string& input = {},
                                                   int columns = TerminalColumns) {
        return std::make_unique<test::ProgramRun>(QX_SOLVE_PROGRAM, args, cache, output, input,
                                                  columns);
    }
    static std::unique_ptr<test::ProgramRun> Start(const std::string& program,
                                                   const std::vector<std::string>& args,
                                                   const fs::path& cache,
                                                   Output output = Output::Pipes) {
        return std::make_unique<test::ProgramRun>(program, args, cache, output);
    }
    // The tables of `set` in the cache, linked to the shared folder's, which is spared their
    // build.
    void LinkTables(const TableSet& set) const {
        test::SharedHeuristic(set);
        fs::create_directories(Tables());
        for (const auto& tiles : set.Layout.Patterns) {
            const std::string name = TableFileName(set.Board, tiles);
            fs::create_symlink(test::SharedTableFolder() / name, Tables() / name);
        }
    }

private:
    test::TemporaryFolder FFolder;
};

// Two small boards and a fresh cache on a terminal: the screen holds the results alone, each
// line clean.
TEST_F(ProgramRun, OnATerminalTheResultsHaveTheirOwnLines) {
    const std::string a = Put("a.qx", {2, 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9});
    const std::string b = Put("b.qx", {3, 3, 0, 1, 2, 3, 4, 0, 5, 7, 8, 6});
    const std::string none = PathOf("none.qx");
    const auto run = Start({a, none, b}, Cache(), Output::Terminal);
    EXPECT_EQ(run->Finish(), 1);
    EXPECT_EQ(test::ScreenLines(run->Out()),
              (std::vector<std::string>{
                  a + ": 1 ход",
                  "9",
                  "qx-solve: " + none + ": не удалось открыть файл: нет такого файла",
                  b + ": 2 хода",
                  "5 6",
              }))
        << run->Out();
}

TEST_F(ProgramRun, WithoutATerminalNothingButResultsAndMessages) {
    const std::string a = Put("a.qx", {2, 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9});
    const auto run = Start({a}, Cache());
    EXPECT_EQ(run->Finish(), 0);
    EXPECT_EQ(run->Out(), a + ": 1 ход\n9\n");
    EXPECT_EQ(run->Err(), "");
}

// "-" names standard input, as in other tools, even after "--"; a second "-" reads on where the
// first left it, at its end here: standard input stays open.
TEST_F(ProgramRun, ADashIsStandardInput) {
    const qx::test::Bytes bytes = qx::test::File(4, {2, 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9});
    const std::string game(bytes.begin(), bytes.end());
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-"}, {"--", "-"}}) {
        const auto run = Start(args, Cache(), Output::Pipes, game);
        EXPECT_EQ(run->Finish(), 0) << args.size();
        EXPECT_EQ(run->Out(), "-: 1 ход\n9\n");
        EXPECT_EQ(run->Err(), "");
    }
    const auto twice = Start({"-", "-"}, Cache(), Output::Pipes, game);
    EXPECT_EQ(twice->Finish(), 2);
    EXPECT_EQ(twice->Out(), "-: 1 ход\n9\n");
    EXPECT_EQ(twice->Err(), "qx-solve: -: файл повреждён или имеет неверный формат: файл пуст\n");
    const auto empty = Start({"-"}, Cache());
    EXPECT_EQ(empty->Finish(), 2);
    EXPECT_EQ(empty->Err(), "qx-solve: -: файл повреждён или имеет неверный формат: файл пуст\n");
}

// Results that cannot be written say why, in Russian.
TEST_F(ProgramRun, OutputThatCannotBeWrittenSaysWhy) {
    const std::string a = Put("a.qx", {2, 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9});
    struct Case {
        Output output;
        std::string reason;
    };
    for (const Case& c :
         {Case{Output::FullDisk, "нет места на диске"}, Case{Output::Closed, "файл не открыт"}}) {
        for (const std::string& arg : {a, std::string("-h")}) {
            const auto run = Start({arg}, Cache(), c.output);
            EXPECT_EQ(run->Finish(), 32) << c.reason << ", " << arg;
            EXPECT_EQ(run->Err(), "qx-solve: не удалось вывести результат: " + c.reason + "\n")
                << arg;
        }
    }
}

// Two runs started together on one cold cache: each table is written once, by one of them, and
// both answer right.
TEST_F(ProgramRun, TwoRunsOnOneColdCacheBuildEachTableOnce) {
    const Shape shape(4, 3);
    const std::string file = Put("a.qx", shape, Far4x3);
    fs::create_directories(Tables());
    const FolderWatch renames(Tables(), IN_MOVED_TO, false);
    const auto first = Start({file}, Cache());
    const auto second = Start({file}, Cache());
    EXPECT_EQ(first->Finish(), 0);
    EXPECT_EQ(second->Finish(), 0);
    const std::string answer = test::ShortestAnswer(file, shape, Far4x3);
    EXPECT_EQ(first->Out(), answer);
    EXPECT_EQ(second->Out(), answer);
    std::map<std::string, int> written;
    for (const std::string& name : EventNames(renames.Descriptor())) {
        ++written[name];
    }
    std::map<std::string, int> once;
    for (const auto& tiles : LayoutFor(shape).Patterns) {
        once[TableFileName(shape, tiles)] = 1;
    }
    EXPECT_EQ(written, once);
}

// A run that needs a table another run is building waits, and says so on its line; when the
// other is killed, it builds the table itself, and no line is left.
TEST_F(ProgramRun, ARunWaitsForAnotherAndGoesOnWhenTheOtherIsKilled) {
    const Shape shape(4, 3);
    const std::string file = Put("a.qx", shape, Far4x3);
    fs::create_directories(Tables());
    test::LockHolder other(Tables(), TableFileName(shape, LayoutFor(shape).Patterns.front()));
    const auto run = Start({file}, Cache(), Output::Terminal);
    EXPECT_TRUE(run->ReadUntil("qx-solve: ожидание таблиц для досок 4×3 и 3×4 от другого "
                               "запуска: 1 с"))
        << run->Out();
    other.Kill();
    EXPECT_EQ(run->Finish(), 0);
    EXPECT_EQ(test::ScreenLines(run->Out()),
              test::ScreenLines(test::ShortestAnswer(file, shape, Far4x3, TerminalColumns)))
        << run->Out();
}

// A first 4×4 run on a terminal, of the program alone, without the tables of its build tree (the
// quick tables are there, linked to spare their build): the answer, then a note that the full set
// is built in the background, and the run is over, the terminal let go, while that build goes on
// in a process of its own: in a session of its own, with no terminal, its standard streams on the
// null device, in the root folder, every thread at the lowest priority, holding the locks of the
// tables it builds.
TEST_F(ProgramRun, AFirst4x4RunAnswersAndLeavesTheFullSetToABuildInTheBackground) {
    const test::AdoptedBuilds builds;
    const Shape shape(4, 4);
    const auto quick = QuickTables(shape);
    ASSERT_TRUE(quick.has_value());
    std::mt19937 random(1616);
    const Cells cells = test::RandomPosition(shape, random);
    const std::string file = Put("a.qx", shape, cells);
    const std::string answer = test::ShortestAnswer(file, shape, cells, TerminalColumns);
    LinkTables(*quick);

    const auto run = Start(test::ProgramAlone(), {file}, Cache(), Output::Terminal);
    EXPECT_EQ(run->Finish(), 0);
    std::vector<std::string> screen = test::ScreenLines(answer);
    screen.emplace_back("qx-solve: полные таблицы для доски 4×4 строятся в фоне, с низшим "
                        "приоритетом");
    EXPECT_EQ(test::ScreenLines(run->Out()), screen) << run->Out();

    const std::vector<pid_t> living = builds.Living();
    ASSERT_EQ(living.size(), 1U);
    const pid_t build = living.front();
    for (const auto& tiles : LayoutFor(shape).Patterns) {
        EXPECT_FALSE(TableLock::TryTake(Tables(), TableFileName(shape, tiles)).has_value())
            << "the lock of " << TableFileName(shape, tiles) << " is free";
    }
    const fs::path process = "/proc/" + std::to_string(build);
    const std::vector<std::string> stat = StatFields(process / "stat");
    EXPECT_NE(std::stol(stat.at(StatSession)), static_cast<long>(::getsid(0)));
    EXPECT_EQ(stat.at(StatTerminal), "0") << "a controlling terminal";
    EXPECT_EQ(fs::read_symlink(process / "cwd"), fs::path("/"));
    for (const int stream : {0, 1, 2}) {
        EXPECT_EQ(fs::read_symlink(process / "fd" / std::to_string(stream)), fs::path("/dev/null"))
            << stream;
    }
    for (const auto& entry : fs::directory_iterator(process / "fd")) {
        if (std::stoi(entry.path().filename().string()) > 2) {
            EXPECT_EQ(fs::read_symlink(entry).parent_path(), Tables()) << "open: " << entry;
        }
    }
    int threads = 0;
    for (const auto& task : fs::directory_iterator(process / "task")) {
        const std::vector<std::string> fields = StatFields(task.path() / "stat");
        EXPECT_EQ(fields.at(StatNice), "19") << task;
        EXPECT_EQ(std::stoi(fields.at(StatPolicy)), SCHED_IDLE) << task;
        ++threads;
    }
    EXPECT_GT(threads, 1);
}

// A run ended by a signal while it writes a table leaves no temporary file: the signal is sent
// the moment the file appears.
TEST_F(ProgramRun, ASignalWhileATableIsWrittenLeavesNoTemporaryFile) {
    const Shape shape(4, 3);
    const std::string file = Put("a.qx", shape, Far4x3);
    fs::create_directories(Tables());
    const FolderWatch creations(Tables(), IN_CREATE, true);
    const auto run = Start({file}, Cache());
    bool writing = false;
    pollfd created{creations.Descriptor(), POLLIN, 0};
    const int patience = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(test::Patience).count());
    while (!writing && ::poll(&created, 1, patience) > 0) {
        writing =
            std::ranges::any_of(EventNames(creations.Descriptor()), [](const std::string& name) {
                return TemporaryTableFileOf(name).has_value();
            });
    }
    ASSERT_TRUE(writing);
    ::kill(run->Process(), SIGTERM);
    EXPECT_EQ(run->Finish(), 143);
    EXPECT_EQ(TemporaryFilesIn(Tables()), std::vector<std::string>{});
}

// The 2×7 board in its wide form, 7×2: of its full set, the table of 4 5 6 7 / 11 12 13, which
// its quick set leaves out, takes seconds to build; the other is in both sets.
const Shape Wide2x7(7, 2);

std::vector<std::uint8_t> TilesLeftOut() {
    const TableLayout quick = QuickLayoutFor(Wide2x7).value();
    for (const auto& tiles : LayoutFor(Wide2x7).Patterns) {
        if (std::ranges::find(quick.Patterns, tiles) == quick.Patterns.end()) {
            return tiles;
        }
    }
    return {};
}

// Two first runs at once on one empty cache: each answers from the quick tables and returns,
// while the table that the full set lacks is built in the background, under its lock, which a
// script may wait for. Every table is written once, and a later run finds them all: it builds
// nothing and leaves nothing to build. (Tests named "...InTheBackground" run alone: see
// tests/solver/CMakeLists.txt.)
TEST_F(ProgramRun, FirstRunsReturnWithTheirAnswersWhileTheFullSetIsBuiltInTheBackground) {
    const test::AdoptedBuilds builds;
    std::mt19937 random(714);
    std::vector<Cells> positions;
    std::vector<std::string> files;
    for (int n = 0; n < 3; ++n) {
        positions.push_back(test::RandomPosition(Wide2x7, random));
        files.push_back(Put("p" + std::to_string(n) + ".qx", Wide2x7, positions.back()));
    }
    fs::create_directories(Tables());
    const FolderWatch renames(Tables(), IN_MOVED_TO, false);
    const auto first = Start(test::ProgramAlone(), {files[0]}, Cache());
    const auto second = Start(test::ProgramAlone(), {files[1]}, Cache());
    EXPECT_EQ(first->Finish(), 0);
    EXPECT_EQ(second->Finish(), 0);
    const std::vector<std::uint8_t> leftOut = TilesLeftOut();
    const std::string later = TableFileName(Wide2x7, leftOut);
    const std::vector<pid_t> living = builds.Living();
    EXPECT_FALSE(living.empty()) << "no build goes on";
    EXPECT_FALSE(TableLock::TryTake(Tables(), later).has_value()) << "its lock is free";
    EXPECT_FALSE(fs::exists(Tables() / later)) << "built before the runs returned";
    EXPECT_EQ(first->Out(), test::ShortestAnswer(files[0], Wide2x7, positions[0]));
    EXPECT_EQ(second->Out(), test::ShortestAnswer(files[1], Wide2x7, positions[1]));
    EXPECT_EQ(first->Err() + second->Err(), "");
    {
        const TableLock waited = TableLock::Take(Tables(), later, {});
        EXPECT_TRUE(LoadTableFile(Tables() / later, Wide2x7, leftOut).Table)
            << "the build let go of its lock without its table";
    }
    for (const pid_t build : living) {
        EXPECT_EQ(test::AdoptedBuilds::WaitFor(build), 0);
    }
    std::map<std::string, int> written;
    for (const std::string& name : EventNames(renames.Descriptor())) {
        ++written[name];
    }
    std::map<std::string, int> once{{later, 1}};
    const TableLayout quick = QuickLayoutFor(Wide2x7).value();
    for (const auto& tiles : quick.Patterns) {
        once[TableFileName(Wide2x7, tiles)] = 1;
    }
    EXPECT_EQ(written, once);

    const FolderWatch made(Tables(), IN_CREATE, false);
    const auto next = Start(test::ProgramAlone(), {files[2]}, Cache(), Output::Terminal);
    EXPECT_EQ(next->Finish(), 0);
    EXPECT_EQ(
        test::ScreenLines(next->Out()),
        test::ScreenLines(test::ShortestAnswer(files[2], Wide2x7, positions[2], TerminalColumns)));
    EXPECT_EQ(EventNames(made.Descriptor()), std::vector<std::string>{});
    EXPECT_EQ(builds.Living(), std::vector<pid_t>{});
}

// A build in the background that is killed while it writes its table lets go of its lock: by a
// signal it can take (SIGTERM) it removes its temporary file at once; killed outright, it
// leaves it, and the next run to use the cache removes it.
TEST_F(ProgramRun, AKilledBuildInTheBackgroundLetsGoOfItsLockAndLeavesNoTemporaryFile) {
    const test::AdoptedBuilds builds;
    const TableSet quick = QuickTables(Wide2x7).value();
    std::mt19937 random(715);
    const Cells cells = test::RandomPosition(Wide2x7, random);
    const std::string file = Put("a.qx", Wide2x7, cells);
    const std::string next = Put("b.qx", Shape(4, 3), Far4x3);
    const std::string later = TableFileName(Wide2x7, TilesLeftOut());
    for (const int signal : {SIGTERM, SIGKILL}) {
        fs::remove_all(Cache());
        LinkTables(quick);
        const FolderWatch created(Tables(), IN_CREATE, true);
        const auto run = Start(test::ProgramAlone(), {file}, Cache());
        EXPECT_EQ(run->Finish(), 0) << signal;
        const std::vector<pid_t> living = builds.Living();
        ASSERT_EQ(living.size(), 1U) << signal;
        ASSERT_TRUE(created.WaitFor(
            [](const std::string& name) { return TemporaryTableFileOf(name).has_value(); },
            test::BackgroundPatience))
            << signal;
        ::kill(living.front(), signal);
        EXPECT_EQ(test::AdoptedBuilds::WaitFor(living.front()), 128 + signal);
        const std::optional<TableLock> lock = TableLock::TryTake(Tables(), later);
        EXPECT_TRUE(lock && lock->Held()) << signal << ": its lock is held";
        EXPECT_EQ(TemporaryFilesIn(Tables()).size(), signal == SIGKILL ? 1U : 0U) << signal;
        EXPECT_FALSE(fs::exists(Tables() / later)) << signal;
    }
    const auto run = Start({next}, Cache());
    EXPECT_EQ(run->Finish(), 0);
    EXPECT_EQ(TemporaryFilesIn(Tables()), std::vector<std::string>{});
}

// A run that waits for a table another run is building shows how far the other has come, as the
// other publishes it under the lock: here the first of the two tables the run needs is built to
// 37 %, which is 32 % of the entries of both.
TEST_F(ProgramRun, ARunThatWaitsShowsHowFarTheOtherRunsBuildHasCome) {
    const Shape shape(4, 3);
    const std::string file = Put("a.qx", shape, Far4x3);
    const TableLayout layout = LayoutFor(shape);
    ASSERT_EQ(layout.Patterns.size(), 2U);
    const auto entries = [&shape](const std::vector<std::uint8_t>& tiles) {
        return static_cast<double>(
            PlacementCount(shape.CellCount(), static_cast<int>(tiles.size())));
    };
    const double share = 0.37;
    EXPECT_EQ(static_cast<int>(100 * share * entries(layout.Patterns[0]) /
                               (entries(layout.Patterns[0]) + entries(layout.Patterns[1]))),
              32);
    fs::create_directories(Tables());
    test::LockHolder other(Tables(), TableFileName(shape, layout.Patterns[0]), share);
    const auto run = Start({file}, Cache(), Output::Terminal);
    EXPECT_TRUE(run->ReadUntil("qx-solve: ожидание таблиц для досок 4×3 и 3×4 от другого "
                               "запуска: 32 %, 1 с"))
        << run->Out();
    other.Kill();
    EXPECT_EQ(run->Finish(), 0);
    EXPECT_EQ(test::ScreenLines(run->Out()),
              test::ScreenLines(test::ShortestAnswer(file, shape, Far4x3, TerminalColumns)))
        << run->Out();
}

// The processors of the CPU set of the calling thread, which the processes it starts inherit.
std::vector<int> ProcessorsOfThisThread() {
    cpu_set_t set;
    CPU_ZERO(&set);
    ::sched_getaffinity(0, sizeof set, &set);
    std::vector<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            processors.push_back(cpu);
        }
    }
    return processors;
}

// The calling thread kept to one of its processors for the life of the object, as `taskset -c`
// keeps a program: what it starts meanwhile may use that one alone.
class OnOneProcessor {
public:
    OnOneProcessor() {
        ::sched_getaffinity(0, sizeof FBefore, &FBefore);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(ProcessorsOfThisThread().front(), &one);
        ::sched_setaffinity(0, sizeof one, &one);
    }
    OnOneProcessor(const OnOneProcessor&) = delete;
    OnOneProcessor& operator=(const OnOneProcessor&) = delete;
    ~OnOneProcessor() { ::sched_setaffinity(0, sizeof FBefore, &FBefore); }

private:
    cpu_set_t FBefore{};
};

// The workers that a run starts: one for each processor that it may use, whatever the machine
// has, or as many as --threads says, on any set of processors. Counted while the run waits for
// a table, its workers made: its threads are the workers, the first of them its main thread, and
// the one that watches for signals.
TEST_F(ProgramRun, AsManyWorkersAsProcessorsItMayUseOrAsAsked) {
    const Shape shape(4, 3);
    const std::string file = Put("a.qx", shape, Far4x3);
    fs::create_directories(Tables());
    const test::LockHolder other(Tables(), TableFileName(shape, LayoutFor(shape).Patterns.front()));
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool oneProcessor;
        std::size_t workers;
    };
    const std::vector<Case> cases = {
        {"all it may use", {}, false, ProcessorsOfThisThread().size()},
        {"taskset -c", {}, true, 1},
        {"--threads 3", {"--threads", "3"}, false, 3},
        {"--threads=3 on one processor", {"--threads=3"}, true, 3},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        args.push_back(file);
        std::unique_ptr<test::ProgramRun> run;
        {
            std::optional<OnOneProcessor> pinned;
            if (c.oneProcessor) {
                pinned.emplace();
            }
            run = Start(args, Cache(), Output::Terminal);
        }
        ASSERT_TRUE(run->ReadUntil("ожидание таблиц")) << c.name << ": " << run->Out();
        const auto tasks =
            fs::directory_iterator("/proc/" + std::to_string(run->Process()) + "/task");
        EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::begin(tasks), fs::end(tasks))),
                  c.workers + 1)
            << c.name;
        ::kill(run->Process(), SIGTERM);
        EXPECT_EQ(run->Finish(), 143) << c.name;
    }
}

// qx-solve run from the build tree that made it reads the full 4×4 tables that the tree made for
// the package, as the installed program reads its own: a first 4×4 game is answered from them at
// once, and the cache is never made. Here a tree of the program, its CMakeCache.txt and the
// tables, linked to the shared folder's.
TEST_F(ProgramRun, FromItsBuildTreeItReadsTheTablesTheTreeMade) {
    const test::AdoptedBuilds builds;
    const test::TemporaryFolder tree;
    fs::copy_file(test::ProgramAlone(), tree.Path() / "qx-solve");
    std::ofstream(tree.Path() / "CMakeCache.txt") << "# the cache of a build tree\n";
    const Shape shape(4, 4);
    const TableSet full = OwnTables(shape);
    test::SharedHeuristic(full);
    const fs::path tables = tree.Path() / "packaging" / "tables";
    fs::create_directories(tables);
    for (const auto& tiles : full.Layout.Patterns) {
        const std::string name = TableFileName(shape, tiles);
        fs::create_symlink(test::SharedTableFolder() / name, tables / name);
    }
    std::mt19937 random(1717);
    const Cells cells = test::RandomPosition(shape, random);
    const std::string file = Put("a.qx", shape, cells);
    const auto run = Start((tree.Path() / "qx-solve").string(), {file}, Cache());
    EXPECT_EQ(run->Finish(), 0);
    EXPECT_EQ(run->Out(), test::ShortestAnswer(file, shape, cells));
    EXPECT_EQ(run->Err(), "");
    EXPECT_FALSE(fs::exists(Cache())) << "the cache was used";
    EXPECT_EQ(builds.Living(), std::vector<pid_t>{});
}

// On a narrow terminal the moves are wrapped at its width, each move whole; into a pipe they
// stay on one line, as scripts read them.
TEST_F(ProgramRun, OnANarrowTerminalTheMovesWrapAtItsWidth) {
    const Shape shape(4, 3);
    const std::string file = Put("a.qx", shape, Far4x3);
    for (const int columns : {40, 80}) {
        const auto run = Start({file}, Cache(), Output::Terminal, {}, columns);
        EXPECT_EQ(run->Finish(), 0);
        const std::vector<std::string> lines = test::ScreenLines(run->Out());
        EXPECT_EQ(lines, test::ScreenLines(test::ShortestAnswer(file, shape, Far4x3,
                                                                static_cast<std::size_t>(columns))))
            << run->Out();
        EXPECT_GT(lines.size(), 2U) << columns;
    }
    const auto piped = Start({file}, Cache());
    EXPECT_EQ(piped->Finish(), 0);
    EXPECT_EQ(piped->Out(), test::ShortestAnswer(file, shape, Far4x3));
}

// "-" read from a terminal says on one line what it waits for; the answer comes once the input
// ends (Ctrl-D).
TEST_F(ProgramRun, StandardInputFromATerminalSaysWhatItWaitsFor) {
    const auto text = Start({"--text", "-"}, Cache(), Output::TypedIn);
    ASSERT_TRUE(text->ReadUntil("qx-solve: -: введите позицию (0 или «.» — пустая клетка), в "
                                "конце Ctrl-D"))
        << text->Out();
    text->Type("1 2 3/4 . 5/7 8 6\n");
    text->Type("\x04");
    EXPECT_EQ(text->Finish(), 0);
    const std::vector<std::string> screen = test::ScreenLines(text->Out());
    ASSERT_GE(screen.size(), 2U) << text->Out();
    EXPECT_EQ(std::vector<std::string>(screen.end() - 2, screen.end()),
              (std::vector<std::string>{"-: 2 хода", "5 6"}))
        << text->Out();

    const auto game = Start({"-"}, Cache(), Output::TypedIn);
    ASSERT_TRUE(game->ReadUntil("qx-solve: -: жду сохранённую игру (позицию текстом читает "
                                "--text), в конце Ctrl-D"))
        << game->Out();
    game->Type("\x04");
    EXPECT_EQ(game->Finish(), 2);
    EXPECT_NE(game->Out().find("qx-solve: -: файл повреждён или имеет неверный формат: файл пуст"),
              std::string::npos)
        << game->Out();
}

} // namespace
} // namespace qx::solver
