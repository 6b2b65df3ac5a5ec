#include "storage/TableStore.h"

#include "ProgramRunning.h"
#include "SolverTestSupport.h"
#include "base/WorkerPool.h"
#include "command/Texts.h"
#include "search/IterativeDeepening.h"
#include "search/ShortestAnswer.h"
#include "storage/TableFile.h"
#include "storage/TableFileWriting.h"
#include "storage/TableLock.h"
#include "tables/TableBuilder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace qx::solver {
namespace {

namespace fs = std::filesystem;
using Tiles = std::vector<std::uint8_t>;

const auto Quiet = [](const StoreNote&) {};

bool AllFilesIn(const fs::path& folder, const TableSet& set) {
    return std::ranges::all_of(set.Layout.Patterns, [&](const Tiles& tiles) {
        return fs::is_regular_file(folder / TableFileName(set.Board, tiles));
    });
}

bool AnyFileIn(const fs::path& folder, const TableSet& set) {
    return std::ranges::any_of(set.Layout.Patterns, [&](const Tiles& tiles) {
        return fs::exists(folder / TableFileName(set.Board, tiles));
    });
}

// The notes of a store in words, as the command tells them.
TableStore::NoteSink NotesInto(std::vector<std::string>& notes) {
    return [&notes](const StoreNote& note) { notes.push_back(texts::StoreNoteText(note)); };
}

void WriteTable(const fs::path& folder, const PatternTable& table) {
    ASSERT_EQ(WriteTableFile(folder, TableFileName(table.BoardShape(), table.Tiles()),
                             EncodeTableHeader(table), table.Packed()),
              0);
}

// What a store told of its work, from whichever thread.
class WorkSeen {
public:
    TableStore::WorkSink Sink() {
        return [this](const TableWork& work) {
            const std::lock_guard lock(FMutex);
            FReports.push_back(work);
        };
    }
    bool Any(TableWork::Doing doing) const {
        const std::lock_guard lock(FMutex);
        return std::ranges::any_of(FReports,
                                   [&](const TableWork& work) { return work.What == doing; });
    }
    // Whether the reports of `doing` end with one that says it is over, as the console needs to
    // take its line away.
    bool EndsOver(TableWork::Doing doing) const {
        const std::lock_guard lock(FMutex);
        const auto last =
            std::ranges::find_if(FReports.rbegin(), FReports.rend(),
                                 [&](const TableWork& work) { return work.What == doing; });
        return last != FReports.rend() && last->Over;
    }
    // How many reports of `doing` say that it is over.
    std::size_t OverCount(TableWork::Doing doing) const {
        const std::lock_guard lock(FMutex);
        return static_cast<std::size_t>(std::ranges::count_if(
            FReports, [&](const TableWork& work) { return work.What == doing && work.Over; }));
    }

private:
    mutable std::mutex FMutex;
    std::vector<TableWork> FReports;
};

// Tables asked for with Want are built by BuildWanted and by nothing before it, once, into the
// folder, where the next run finds them ready; they are built for later and not held.
TEST(TableStore, WantedTablesAreBuiltWhenAskedAndKept) {
    const test::TemporaryFolder folder;
    const Shape shape(3, 3);
    const TableSet layout = OwnTables(shape);
    std::vector<std::string> notes;
    int reports = 0;
    {
        TableStore store({std::nullopt, folder.Path()}, NotesInto(notes),
                         [&](const TableWork&) { ++reports; });
        EXPECT_TRUE(store.Keeps());
        EXPECT_FALSE(store.Ready(layout));
        store.Want(layout);
        EXPECT_FALSE(store.Ready(layout));
        EXPECT_FALSE(AnyFileIn(folder.Path(), layout));
        EXPECT_EQ(reports, 0);

        store.BuildWanted();
        EXPECT_TRUE(store.Ready(layout));
        EXPECT_TRUE(AllFilesIn(folder.Path(), layout));
        EXPECT_GT(reports, 0);
        EXPECT_EQ(store.HeldBytes(), 0U);

        const int afterBuild = reports;
        store.Want(layout);
        store.BuildWanted();
        EXPECT_EQ(reports, afterBuild) << "built twice";
    }
    TableStore next({std::nullopt, folder.Path()}, NotesInto(notes));
    EXPECT_TRUE(next.Ready(layout));
    EXPECT_TRUE(notes.empty()) << notes.front();
}

// Without a cache folder nothing is kept for the next run: the tables are ready only once held.
TEST(TableStore, WithoutAFolderTablesAreReadyOnlyWhenHeld) {
    const Shape shape(3, 3);
    const TableSet layout = OwnTables(shape);
    TableStore store({}, Quiet);
    EXPECT_FALSE(store.Keeps());
    EXPECT_FALSE(store.Ready(layout));
    store.TablesFor(layout);
    EXPECT_TRUE(store.Ready(layout));
}

// The tables held stay within the budget: the one used longest ago that no lease holds goes
// first; a leased table never goes, and a request that would need its room is refused. Tables
// A to D are alike, so that the budget holds two of them.
TEST(TableStore, BudgetKeptThroughLeases) {
    const Shape shape(3, 3);
    const std::map<char, Tiles> tables = {
        {'A', {1, 2}}, {'B', {3, 4}}, {'C', {5, 6}}, {'D', {7, 8}}};
    const std::size_t budget = 2 * PatternTable::PackedSize(shape, 2, 4) + 1;
    struct Step {
        std::string request; // the tables of one request; "-A": A's lease let go
        bool keep = false;   // the request's leases are kept (a search running on them)
        bool refused = false;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string held; // after the last step
    };
    const std::vector<Case> cases = {
        {"the table used longest ago goes", {{"A"}, {"B"}, {"A"}, {"C"}}, "AC"},
        {"a leased table stays, the one after it goes", {{"A", true}, {"B"}, {"C"}}, "AC"},
        {"a request beside two leased tables is refused",
         {{"A", true}, {"B", true}, {"C", false, true}},
         "AB"},
        {"two tables that do not fit beside a leased one are refused",
         {{"A", true}, {"BC", false, true}},
         "A"},
        {"a lease let go lets its table go", {{"A", true}, {"B"}, {"-A"}, {"C"}}, "BC"},
        {"a leased table asked for again is held once", {{"A", true}, {"A", true}, {"B"}}, "AB"},
        {"two tables that need the room of two let both go", {{"A"}, {"B"}, {"CD"}}, "CD"},
    };
    for (const Case& c : cases) {
        TableStore store({}, Quiet, {}, nullptr, budget);
        std::map<char, std::vector<TableLease>> leases;
        for (const Step& step : c.steps) {
            if (step.request.starts_with('-')) {
                leases.erase(step.request[1]);
                continue;
            }
            std::vector<Tiles> patterns;
            for (const char table : step.request) {
                patterns.push_back(tables.at(table));
            }
            if (step.refused) {
                EXPECT_THROW(store.TablesFor(TablesOf(shape, patterns)), std::length_error)
                    << c.name;
                continue;
            }
            const std::vector<TableLease> got = store.TablesFor(TablesOf(shape, patterns));
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_TRUE(std::ranges::equal(got[i]->Tiles(), patterns[i])) << c.name;
                if (step.keep) {
                    leases[step.request[i]].push_back(got[i]);
                }
            }
            EXPECT_LE(store.HeldBytes(), budget) << c.name;
        }
        std::string held;
        for (const auto& [table, tiles] : tables) {
            if (store.Ready(TablesOf(shape, {tiles}))) {
                held += table;
            }
        }
        EXPECT_EQ(held, c.held) << c.name;
        for (const auto& [table, kept] : leases) {
            for (const TableLease& lease : kept) {
                EXPECT_EQ(lease.get(), kept.front().get()) << c.name << ": " << table;
            }
        }
    }
}

// Tables installed with the program are read from their folder and never written there; one
// that is damaged or missing is taken from the cache, as if there were none installed.
TEST(TableStore, InstalledTablesReadNeverWrittenADamagedOneReplacedFromTheCache) {
    const Shape shape(3, 3);
    const Tiles tiles{1, 2, 3};
    const std::string name = TableFileName(shape, tiles);
    const PatternTable built = BuildPatternTable(shape, tiles);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        std::string note; // empty: none
    };
    const std::vector<Case> cases = {
        {"intact", [](const fs::path&) {}, ""},
        {"damaged",
         [](const fs::path& file) {
             std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
             bytes.seekp(static_cast<std::streamoff>(TableFileHeaderSize + 3));
             bytes.put('\x5A');
         },
         "не сходится контрольная сумма"},
        {"cut", [](const fs::path& file) { fs::resize_file(file, TableFileHeaderSize); },
         "файл обрезан"},
        {"missing", [](const fs::path& file) { fs::remove(file); }, ""},
    };
    for (const Case& c : cases) {
        const test::TemporaryFolder installed;
        const test::TemporaryFolder cache;
        WriteTable(installed.Path(), built);
        c.spoil(installed.Path() / name);
        const bool there = fs::exists(installed.Path() / name);
        const std::vector<std::uint8_t> before =
            there ? test::FileBytes(installed.Path() / name) : std::vector<std::uint8_t>{};
        std::vector<std::string> notes;
        WorkSeen work;
        TableStore store({installed.Path(), cache.Path()}, NotesInto(notes), work.Sink());

        EXPECT_EQ(store.Ready(TablesOf(shape, {tiles})), there) << c.name;
        const std::vector<TableLease> leases = store.TablesFor(TablesOf(shape, {tiles}));
        EXPECT_TRUE(std::ranges::equal(leases.front()->Packed(), built.Packed())) << c.name;
        const bool fromInstalled = std::string(c.name) == "intact";
        EXPECT_EQ(work.Any(TableWork::Doing::Building), !fromInstalled) << c.name;
        EXPECT_EQ(fs::exists(cache.Path() / name), !fromInstalled) << c.name;
        if (c.note.empty()) {
            EXPECT_TRUE(notes.empty()) << c.name << ": " << notes.front();
        } else {
            EXPECT_EQ(notes,
                      std::vector<std::string>{"таблица " + (installed.Path() / name).string() +
                                               " не годится (" + c.note +
                                               "): вместо неё используется кэш"})
                << c.name;
        }
        if (there) {
            EXPECT_EQ(test::FileBytes(installed.Path() / name), before) << c.name << ": written";
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(installed.Path()), fs::directory_iterator()),
                  there ? 1 : 0)
            << c.name << ": nothing else in the installed folder";
    }
}

// A run that needs a table another run is building waits for it, then takes the other's file
// instead of building it again.
TEST(TableStore, ARunWaitsForATableAnotherIsBuildingAndTakesItsFile) {
    const test::TemporaryFolder folder;
    const Shape shape(3, 3);
    const Tiles tiles{1, 2, 3};
    const std::string name = TableFileName(shape, tiles);
    const PatternTable built = BuildPatternTable(shape, tiles);
    std::optional<TableLock> other = TableLock::TryTake(folder.Path(), name);
    ASSERT_TRUE(other.has_value());

    WorkSeen work;
    std::promise<void> waiting;
    std::once_flag told;
    TableStore store({std::nullopt, folder.Path()}, Quiet, [&](const TableWork& report) {
        work.Sink()(report);
        if (report.What == TableWork::Doing::Waiting && !report.Over) {
            std::call_once(told, [&] { waiting.set_value(); });
        }
    });
    auto request =
        std::async(std::launch::async, [&] { return store.TablesFor(TablesOf(shape, {tiles})); });
    ASSERT_EQ(waiting.get_future().wait_for(test::Patience), std::future_status::ready);
    WriteTable(folder.Path(), built);
    other.reset();
    const std::vector<TableLease> leases = request.get();
    EXPECT_TRUE(std::ranges::equal(leases.front()->Packed(), built.Packed()));
    EXPECT_FALSE(work.Any(TableWork::Doing::Building)) << "built again";
    EXPECT_TRUE(work.EndsOver(TableWork::Doing::Waiting));
}

// A run that waits for two tables that another run builds one after the other waits once: the
// end of the wait is told after the second, not between them, so that the line that shows it
// keeps its time.
TEST(TableStore, AWaitForSeveralTablesEndsOnceAfterTheLast) {
    const test::TemporaryFolder folder;
    const Shape shape(3, 3);
    const TableSet set = TablesOf(shape, {{1, 2, 3}, {4, 5, 6}});
    std::vector<std::optional<TableLock>> others;
    for (const Tiles& tiles : set.Layout.Patterns) {
        others.push_back(TableLock::TryTake(folder.Path(), TableFileName(shape, tiles)));
        ASSERT_TRUE(others.back().has_value());
    }
    others[1]->Publish(0.5);

    WorkSeen work;
    std::promise<void> waitingForFirst;
    std::promise<void> waitingForSecond;
    std::once_flag first;
    std::once_flag second;
    TableStore store({std::nullopt, folder.Path()}, Quiet, [&](const TableWork& report) {
        work.Sink()(report);
        if (report.What != TableWork::Doing::Waiting || report.Over) {
            return;
        }
        std::call_once(first, [&] { waitingForFirst.set_value(); });
        // Past half of two tables alike: the first is done.
        if (report.ShareKnown && report.Share > 0.5) {
            std::call_once(second, [&] { waitingForSecond.set_value(); });
        }
    });
    auto request = std::async(std::launch::async, [&] { return store.TablesFor(set); });
    ASSERT_EQ(waitingForFirst.get_future().wait_for(test::Patience), std::future_status::ready);
    WriteTable(folder.Path(), BuildPatternTable(shape, set.Layout.Patterns[0]));
    others[0].reset();
    ASSERT_EQ(waitingForSecond.get_future().wait_for(test::Patience), std::future_status::ready);
    EXPECT_EQ(work.OverCount(TableWork::Doing::Waiting), 0U) << "over between the tables";
    WriteTable(folder.Path(), BuildPatternTable(shape, set.Layout.Patterns[1]));
    others[1].reset();
    EXPECT_EQ(request.get().size(), 2U);
    EXPECT_FALSE(work.Any(TableWork::Doing::Building)) << "built again";
    EXPECT_EQ(work.OverCount(TableWork::Doing::Waiting), 1U);
    EXPECT_TRUE(work.EndsOver(TableWork::Doing::Waiting));
}

// Two runs that need the same table at once: the one that builds it holds its lock until the
// file is written, so the other waits for the file and takes it rather than building it too.
TEST(TableStore, OfTwoRunsThatNeedATableOneBuildsItTheOtherTakesItsFile) {
    const test::TemporaryFolder folder;
    const Shape shape(3, 3);
    const Tiles tiles{1, 2, 3};
    std::promise<void> building;
    std::once_flag buildingTold;
    // The first run's build goes on once the second has come to the table: waiting for it, or,
    // if it did not wait, with its table in hand.
    std::promise<void> go;
    const std::shared_future<void> going = go.get_future().share();
    std::once_flag goTold;
    const auto letGo = [&] { std::call_once(goTold, [&] { go.set_value(); }); };

    TableStore first({std::nullopt, folder.Path()}, Quiet, [&](const TableWork& report) {
        if (report.What == TableWork::Doing::Building && !report.Over) {
            std::call_once(buildingTold, [&] { building.set_value(); });
            going.wait_for(test::Patience);
        }
    });
    WorkSeen secondWork;
    TableStore second({std::nullopt, folder.Path()}, Quiet, [&](const TableWork& report) {
        secondWork.Sink()(report);
        if (report.What == TableWork::Doing::Waiting) {
            letGo();
        }
    });
    auto firstRequest =
        std::async(std::launch::async, [&] { return first.TablesFor(TablesOf(shape, {tiles})); });
    ASSERT_EQ(building.get_future().wait_for(test::Patience), std::future_status::ready);
    const std::vector<TableLease> secondLeases = second.TablesFor(TablesOf(shape, {tiles}));
    letGo();
    const std::vector<TableLease> firstLeases = firstRequest.get();
    EXPECT_TRUE(secondWork.Any(TableWork::Doing::Waiting));
    EXPECT_FALSE(secondWork.Any(TableWork::Doing::Building)) << "built twice";
    EXPECT_TRUE(std::ranges::equal(secondLeases.front()->Packed(), firstLeases.front()->Packed()));
}

// A table that another run is building is left to it by the builds for later; once no one is,
// they build it.
TEST(TableStore, TablesForLaterThatAnotherRunIsBuildingAreLeftToIt) {
    const test::TemporaryFolder folder;
    const Shape shape(3, 3);
    const TableSet layout = TablesOf(shape, {{1, 2, 3}});
    const std::string name = TableFileName(shape, layout.Layout.Patterns.front());
    std::optional<TableLock> other = TableLock::TryTake(folder.Path(), name);
    ASSERT_TRUE(other.has_value());
    WorkSeen work;
    TableStore store({std::nullopt, folder.Path()}, Quiet, work.Sink());
    store.Want(layout);
    store.BuildWanted();
    EXPECT_FALSE(work.Any(TableWork::Doing::Building));
    EXPECT_FALSE(fs::exists(folder.Path() / name));
    other.reset();
    store.Want(layout);
    store.BuildWanted();
    EXPECT_TRUE(work.Any(TableWork::Doing::Building));
    EXPECT_TRUE(fs::is_regular_file(folder.Path() / name));
}

// The system lets go of a lock when its holder dies: a run waiting for a table whose builder
// was killed goes on and builds it.
TEST(TableStore, ARunWhoseLockHolderWasKilledGoesOn) {
    const test::TemporaryFolder folder;
    const Shape shape(3, 3);
    const Tiles tiles{1, 2, 3};
    test::LockHolder holder(folder.Path(), TableFileName(shape, tiles));
    WorkSeen work;
    std::promise<void> waiting;
    std::once_flag told;
    TableStore store({std::nullopt, folder.Path()}, Quiet, [&](const TableWork& report) {
        work.Sink()(report);
        if (report.What == TableWork::Doing::Waiting) {
            std::call_once(told, [&] { waiting.set_value(); });
        }
    });
    auto request =
        std::async(std::launch::async, [&] { return store.TablesFor(TablesOf(shape, {tiles})); });
    const bool waited = waiting.get_future().wait_for(test::Patience) == std::future_status::ready;
    holder.Kill();
    ASSERT_TRUE(waited);
    const std::vector<TableLease> leases = request.get();
    EXPECT_TRUE(
        std::ranges::equal(leases.front()->Packed(), BuildPatternTable(shape, tiles).Packed()));
    EXPECT_TRUE(work.Any(TableWork::Doing::Building));
    EXPECT_TRUE(work.EndsOver(TableWork::Doing::Waiting));
    EXPECT_TRUE(work.EndsOver(TableWork::Doing::Building));
    EXPECT_TRUE(fs::is_regular_file(folder.Path() / TableFileName(shape, tiles)));
}

// The temporary file of a write that no live run is making (its lock is free) goes when a run
// first uses the cache; one that a live run is writing stays, so does one whose lock cannot be
// taken (here its lock file cannot be opened; on NFS a lock can fail too), and every other file.
TEST(TableStore, LeftoverTemporaryFilesGoLiveOnesStay) {
    const test::TemporaryFolder folder;
    const fs::path abandoned = folder.Path() / ".3x3-1.2.tbl.AbC123";
    const fs::path live = folder.Path() / ".3x3-3.4.tbl.XyZ789";
    const fs::path unknown = folder.Path() / ".3x3-9.10.tbl.QwE456";
    fs::create_directory(TableLock::FileFor(folder.Path(), "3x3-9.10.tbl"));
    const std::vector<fs::path> others = {
        folder.Path() / "notes.txt", folder.Path() / ".notes.txt.AbC123",
        folder.Path() / ".3x3-5.6.tbl.lock1", folder.Path() / "3x3-7.8.tbl.AbC123", unknown};
    for (const fs::path& file : others) {
        std::ofstream(file) << "x";
    }
    std::ofstream(abandoned) << "half a table";
    std::ofstream(live) << "half a table";
    std::optional<TableLock> writer = TableLock::TryTake(folder.Path(), "3x3-3.4.tbl");
    ASSERT_TRUE(writer.has_value());
    EXPECT_EQ(TemporaryTableFileOf(abandoned.filename().string()), "3x3-1.2.tbl");

    TableStore({std::nullopt, folder.Path()}, Quiet).TablesFor(TablesOf(Shape(3, 3), {{1}}));
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(live));
    for (const fs::path& file : others) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    writer.reset();
    TableStore({std::nullopt, folder.Path()}, Quiet).TablesFor(TablesOf(Shape(3, 3), {{1}}));
    EXPECT_FALSE(fs::exists(live)) << "its writer is gone";
}

// Of the files of a cache folder, the temporary file of a table's write names the table, and no
// other file does: a hidden file of another program, whatever its name, is never taken for one.
TEST(TemporaryTableFileOf, NamesTheTableOfATemporaryFileOnly) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {".3x3-1.2.tbl.AbC123", "3x3-1.2.tbl"},
        {".4x4-1.2.3.4.5.6.7.tbl.zzzzzz", "4x4-1.2.3.4.5.6.7.tbl"},
        {".notes.txt.AbC123", std::nullopt},
        {".3x3-1.2.AbC123", std::nullopt},
        {"3x3-1.2.tbl.AbC123", std::nullopt},
        {".3x3-1.2.tbl-AbC123", std::nullopt},
        {".3x3-1.2.tbl.AbC12", std::nullopt},
        {".3x3-1.2.tbl.AbC1-3", std::nullopt},
        {".3x3-1.2.lock", std::nullopt},
        {".tbl.AbC123", std::nullopt},
    };
    for (const auto& [file, table] : cases) {
        EXPECT_EQ(TemporaryTableFileOf(file), table) << file;
    }
}

// On a first run, with only the tables that build in seconds in the folder (copied from the
// shared folder here, to spare the build), the answer comes from them, as short as the full
// tables make it; the full ones are noted for later, and not built before the answer.
TEST(ShortestAnswer, FirstFifteenPuzzleRunAnswersFromTheQuickTablesAndQueuesTheFullSet) {
    const test::TemporaryFolder folder;
    const Shape shape(4, 4);
    const auto quick = QuickTables(shape);
    ASSERT_TRUE(quick.has_value());
    test::SharedHeuristic(*quick);
    for (const auto& pattern : quick->Layout.Patterns) {
        const std::string name = TableFileName(shape, pattern);
        fs::copy_file(test::SharedTableFolder() / name, folder.Path() / name);
    }
    std::mt19937 random(1616);
    const Cells cells = test::RandomPosition(shape, random);
    const Solution full = SolveOptimally(test::SharedHeuristic(shape), cells);

    // The first build for later stops the test: it is enough to know which it is.
    struct Queued {
        TableSet::Kind Tables;
    };
    TableStore store({std::nullopt, folder.Path()}, Quiet, [](const TableWork& work) {
        if (work.What == TableWork::Doing::Building) {
            throw Queued{work.Tables};
        }
    });
    const std::vector<std::int32_t> values(cells.begin(), cells.begin() + shape.CellCount());
    const Answer answer = ShortestAnswer(4, 4, values, {store, ProcessWorkers()});
    EXPECT_TRUE(answer.Shortest());
    EXPECT_EQ(answer.Tiles.size(), full.Tiles.size());
    const std::vector<std::uint8_t> tiles(answer.Tiles.begin(), answer.Tiles.end());
    const test::Replay replay = test::ReplayOnBoard(shape, cells, tiles);
    EXPECT_TRUE(replay.Legal && replay.Solved);

    EXPECT_FALSE(AnyFileIn(folder.Path(), OwnTables(shape)));
    EXPECT_FALSE(store.Ready(OwnTables(shape)));
    try {
        store.BuildWanted();
        ADD_FAILURE() << "the full set was not queued";
    } catch (const Queued& queued) {
        EXPECT_EQ(queued.Tables, TableSet::Kind::Full);
    }
}

// Every board whose own tables take long to build, in its wide and its tall form, answers a
// first run from its quick set alone, as short as the own set makes it, and notes the own set
// for later, once however often it is asked for: handed over, it is the own tables that the quick
// set lacks, none built yet.
TEST(ShortestAnswer, EveryBoardWithAQuickSetAnswersFromItAndLeavesTheOwnSetForLater) {
    for (const auto& [cols, rows] :
         {std::pair{4, 4}, {5, 3}, {3, 5}, {7, 2}, {2, 7}, {8, 2}, {2, 8}}) {
        const test::TemporaryFolder folder;
        const TableSet own = ShortestSearchTables(cols, rows);
        const std::optional<TableSet> quick = QuickTables(own.Board);
        ASSERT_TRUE(quick.has_value()) << cols << "x" << rows;
        test::SharedHeuristic(*quick);
        for (const auto& pattern : quick->Layout.Patterns) {
            const std::string name = TableFileName(own.Board, pattern);
            test::LinkSharedTable(name, folder.Path());
        }
        TableStore store({std::nullopt, folder.Path()}, Quiet);
        const Shape shape(cols, rows);
        std::mt19937 random(static_cast<unsigned>(100 * cols + rows));
        for (int n = 0; n < 3; ++n) {
            const Cells cells = test::RandomPosition(shape, random);
            const std::vector<std::int32_t> values(cells.begin(),
                                                   cells.begin() + shape.CellCount());
            const Answer answer = ShortestAnswer(cols, rows, values, {store, ProcessWorkers()});
            const std::vector<std::uint8_t> tiles(answer.Tiles.begin(), answer.Tiles.end());
            const test::Replay replay = test::ReplayOnBoard(shape, cells, tiles);
            EXPECT_TRUE(replay.Legal && replay.Solved) << cols << "x" << rows;
            // Asked for again, the own set is noted once.
            EXPECT_EQ(ShortestAnswer(cols, rows, values, {store, ProcessWorkers()}).Tiles,
                      answer.Tiles);
            // The same position in the wide form, searched with the own set: a tall board's
            // reflection keeps its distance to the goal.
            Cells wide{};
            for (int cell = 0; cell < shape.CellCount(); ++cell) {
                const int tile = cells[static_cast<std::size_t>(cell)];
                wide[static_cast<std::size_t>(rows > cols ? shape.TransposedCell(cell) : cell)] =
                    static_cast<std::uint8_t>(rows > cols ? shape.TransposedTile(tile) : tile);
            }
            EXPECT_EQ(answer.Tiles.size(),
                      SolveOptimally(test::SharedHeuristic(own.Board), wide).Tiles.size())
                << cols << "x" << rows;
        }
        std::vector<Tiles> lacking;
        for (const Tiles& pattern : own.Layout.Patterns) {
            if (std::ranges::find(quick->Layout.Patterns, pattern) ==
                quick->Layout.Patterns.end()) {
                lacking.push_back(pattern);
            }
        }
        const std::vector<TableSet> handed = store.HandOverWanted();
        ASSERT_EQ(handed.size(), 1U) << cols << "x" << rows;
        EXPECT_EQ(handed.front().Board, own.Board);
        EXPECT_EQ(handed.front().Which, TableSet::Kind::Full);
        EXPECT_EQ(handed.front().Layout.Patterns, lacking) << cols << "x" << rows;
        EXPECT_FALSE(AnyFileIn(folder.Path(), TablesOf(own.Board, lacking)));
    }
}

// A build for later takes the lock of every table it is to build before it builds any, and
// then says so: from that moment no other run starts one of them. Each lock is let go once its
// table is written.
TEST(TableStore, ABuildForLaterHoldsEveryLockBeforeItBuildsAny) {
    const test::TemporaryFolder folder;
    const Shape shape(3, 3);
    const TableSet set = TablesOf(shape, {{1, 2, 3}, {4, 5, 6}, {7, 8}});
    TableStore store({std::nullopt, folder.Path()}, Quiet);
    store.Want(set);
    std::vector<bool> heldWhenClaimed;
    bool builtWhenClaimed = true;
    store.BuildWanted([&] {
        for (const Tiles& tiles : set.Layout.Patterns) {
            heldWhenClaimed.push_back(
                !TableLock::TryTake(folder.Path(), TableFileName(shape, tiles)).has_value());
        }
        builtWhenClaimed = AnyFileIn(folder.Path(), set);
    });
    EXPECT_EQ(heldWhenClaimed, std::vector<bool>(3, true));
    EXPECT_FALSE(builtWhenClaimed);
    EXPECT_TRUE(AllFilesIn(folder.Path(), set));
    for (const Tiles& tiles : set.Layout.Patterns) {
        EXPECT_TRUE(TableLock::TryTake(folder.Path(), TableFileName(shape, tiles)).has_value());
    }
}

// The tables handed over to a build by another process are those noted that are in no folder
// and that no other run is building; the notes go with them, and nothing is built here. A store
// asked for nothing hands nothing over and makes no cache folder.
TEST(TableStore, TablesHandedOverAreTheMissingOnesThatNoOtherRunBuilds) {
    const test::TemporaryFolder folder;
    const Shape shape(3, 3);
    const TableSet set = TablesOf(shape, {{1, 2, 3}, {4, 5, 6}, {7, 8}});
    WriteTable(folder.Path(), BuildPatternTable(shape, Tiles{1, 2, 3}));
    const std::optional<TableLock> other =
        TableLock::TryTake(folder.Path(), TableFileName(shape, Tiles{4, 5, 6}));
    ASSERT_TRUE(other && other->Held());
    WorkSeen work;
    TableStore store({std::nullopt, folder.Path()}, Quiet, work.Sink());
    store.Want(set);
    const std::vector<TableSet> handed = store.HandOverWanted();
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_EQ(handed.front().Board, shape);
    EXPECT_EQ(handed.front().Layout.Patterns, (std::vector<Tiles>{{7, 8}}));
    EXPECT_FALSE(work.Any(TableWork::Doing::Building));
    EXPECT_FALSE(fs::exists(folder.Path() / TableFileName(shape, Tiles{7, 8})));
    EXPECT_TRUE(store.HandOverWanted().empty()) << "the notes stayed";
    store.BuildWanted();
    EXPECT_FALSE(work.Any(TableWork::Doing::Building)) << "the notes stayed";

    TableStore idle({std::nullopt, folder.Path() / "none"}, Quiet);
    EXPECT_TRUE(idle.HandOverWanted().empty());
    EXPECT_FALSE(fs::exists(folder.Path() / "none"));
}

// Tables named by their files are noted for a build when each is one that a search asks for,
// the tables of one board and set together; a name of any other file notes nothing.
TEST(TableStore, TablesWantedByTheirFileNamesWhenTheSearchesAskForThem) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<TableSet> noted; // as HandOverWanted gives them
    };
    const Shape fifteen(4, 4);
    const TableLayout full = LayoutFor(fifteen);
    const auto nameOf = [](const Shape& shape, const Tiles& tiles) {
        return TableFileName(shape, tiles);
    };
    const std::vector<Case> cases = {
        {"two of the full 4x4 set",
         {nameOf(fifteen, full.Patterns[0]), nameOf(fifteen, full.Patterns[2])},
         {{fifteen, {{full.Patterns[0], full.Patterns[2]}, {}}, TableSet::Kind::Full}}},
        {"of two boards, one table in two sets",
         {nameOf(Shape(3, 3), LayoutFor(Shape(3, 3)).Patterns[0]),
          nameOf(Shape(7, 2), LayoutFor(Shape(7, 2)).Patterns[0])},
         {OwnTables(Shape(3, 3)),
          {Shape(7, 2), {{LayoutFor(Shape(7, 2)).Patterns[0]}, {}}, TableSet::Kind::Full}}},
        {"a table of no set", {nameOf(fifteen, {1, 2, 3})}, {}},
        {"one good, one of no set", {nameOf(fifteen, full.Patterns[0]), "4x4-1.2.tbl"}, {}},
        {"ten tiles", {nameOf(fifteen, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}, {}},
        {"a path", {"../" + nameOf(fifteen, full.Patterns[0])}, {}},
        {"no table", {"notes.txt"}, {}},
    };
    for (const Case& c : cases) {
        const test::TemporaryFolder folder;
        TableStore store({std::nullopt, folder.Path()}, Quiet);
        EXPECT_EQ(store.WantFiles(c.files), !c.noted.empty()) << c.name;
        const std::vector<TableSet> handed = store.HandOverWanted();
        ASSERT_EQ(handed.size(), c.noted.size()) << c.name;
        for (std::size_t n = 0; n < handed.size(); ++n) {
            EXPECT_EQ(handed[n].Board, c.noted[n].Board) << c.name;
            EXPECT_EQ(handed[n].Layout.Patterns, c.noted[n].Layout.Patterns) << c.name;
            EXPECT_EQ(handed[n].Which, c.noted[n].Which) << c.name;
        }
    }
}

// A run that waits for a table that another run is building tells the share of that build as
// the other publishes it, part of the share of all the tables it needs.
TEST(TableStore, AWaitTellsTheShareThatTheOtherRunPublishes) {
    const test::TemporaryFolder folder;
    const Shape shape(3, 3);
    const TableSet set = TablesOf(shape, {{1, 2, 3}, {4, 5, 6}});
    test::LockHolder holder(folder.Path(), TableFileName(shape, set.Layout.Patterns[0]), 0.5);
    std::promise<double> told;
    std::once_flag once;
    TableStore store({std::nullopt, folder.Path()}, Quiet, [&](const TableWork& report) {
        if (report.What == TableWork::Doing::Waiting && report.ShareKnown) {
            std::call_once(once, [&] { told.set_value(report.Share); });
        }
    });
    auto request = std::async(std::launch::async, [&] { return store.TablesFor(set); });
    std::future<double> share = told.get_future();
    const bool waited = share.wait_for(test::Patience) == std::future_status::ready;
    holder.Kill();
    ASSERT_TRUE(waited);
    EXPECT_DOUBLE_EQ(share.get(), 0.25) << "half of the first of two tables alike";
    EXPECT_EQ(request.get().size(), 2U);
}

} // namespace
} // namespace qx::solver
