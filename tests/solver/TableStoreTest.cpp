#include "tables/TableStore.h"

#include "SolverTestSupport.h"
#include "base/WorkerPool.h"
#include "search/OptimalSolver.h"
#include "search/Search.h"
#include "tables/TableFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace qx::solver {
namespace {

namespace fs = std::filesystem;

bool AllFilesIn(const fs::path& folder, const Shape& shape, const TableLayout& layout) {
    for (const auto& pattern : layout.Patterns) {
        if (!fs::is_regular_file(folder / TableFileName(shape, pattern))) {
            return false;
        }
    }
    return true;
}

bool AnyFileIn(const fs::path& folder, const Shape& shape, const TableLayout& layout) {
    for (const auto& pattern : layout.Patterns) {
        if (fs::exists(folder / TableFileName(shape, pattern))) {
            return true;
        }
    }
    return false;
}

// Tables asked for with Want are built by BuildWanted and by nothing before it, once, into the
// folder, where the next run finds them ready.
TEST(TableStore, WantedTablesAreBuiltWhenAskedAndKept) {
    const test::TemporaryFolder folder;
    const Shape shape(3, 3);
    const TableLayout layout = LayoutFor(shape);
    std::vector<std::string> notes;
    int reports = 0;
    {
        TableStore store(
            folder.Path(), [&](const std::string& note) { notes.push_back(note); },
            [&](const Shape&, double) { ++reports; });
        EXPECT_TRUE(store.Keeps());
        EXPECT_FALSE(store.Ready(shape, layout));
        store.Want(shape, layout);
        EXPECT_FALSE(store.Ready(shape, layout));
        EXPECT_FALSE(AnyFileIn(folder.Path(), shape, layout));
        EXPECT_EQ(reports, 0);

        store.BuildWanted();
        EXPECT_TRUE(store.Ready(shape, layout));
        EXPECT_TRUE(AllFilesIn(folder.Path(), shape, layout));
        EXPECT_GT(reports, 0);

        const int afterBuild = reports;
        store.BuildWanted();
        EXPECT_EQ(reports, afterBuild) << "built twice";
    }
    TableStore next(folder.Path(), [&](const std::string& note) { notes.push_back(note); });
    EXPECT_TRUE(next.Ready(shape, layout));
    EXPECT_TRUE(notes.empty()) << notes.front();
}

// Without a cache folder nothing is kept for the next run: the tables are ready only once held.
TEST(TableStore, WithoutAFolderTablesAreReadyOnlyWhenHeld) {
    const Shape shape(3, 3);
    const TableLayout layout = LayoutFor(shape);
    TableStore store(std::nullopt, [](const std::string&) {});
    EXPECT_FALSE(store.Keeps());
    EXPECT_FALSE(store.Ready(shape, layout));
    store.TablesFor(shape, layout.Patterns);
    EXPECT_TRUE(store.Ready(shape, layout));
}

// On a first run, with only the tables that build in seconds in the folder (copied from the
// shared folder here, to spare the build), the answer comes from them, as short as the full
// tables make it; the full ones are only noted for later, not built before the answer.
TEST(SolveShortest, FirstFifteenPuzzleRunAnswersFromTheQuickTables) {
    const test::TemporaryFolder folder;
    const Shape shape(4, 4);
    const auto quick = QuickLayoutFor(shape);
    ASSERT_TRUE(quick.has_value());
    test::SharedHeuristic(shape, *quick);
    for (const auto& pattern : quick->Patterns) {
        const std::string name = TableFileName(shape, pattern);
        fs::copy_file(test::SharedTableFolder() / name, folder.Path() / name);
    }
    std::mt19937 random(1616);
    const Cells cells = test::RandomPosition(shape, random);
    const Solution full = SolveOptimally(test::SharedHeuristic(shape), cells);

    TableStore store(folder.Path(), [](const std::string&) {});
    const std::vector<std::int32_t> values(cells.begin(), cells.begin() + shape.CellCount());
    const Answer answer = SolveShortest(4, 4, values, {store, ProcessWorkers()});
    EXPECT_TRUE(answer.Shortest);
    EXPECT_EQ(answer.Tiles.size(), full.Tiles.size());
    const std::vector<std::uint8_t> tiles(answer.Tiles.begin(), answer.Tiles.end());
    const test::Replay replay = test::ReplayOnBoard(shape, cells, tiles);
    EXPECT_TRUE(replay.Legal && replay.Solved);

    EXPECT_FALSE(AnyFileIn(folder.Path(), shape, LayoutFor(shape)));
    EXPECT_FALSE(store.Ready(shape, LayoutFor(shape)));
}

} // namespace
} // namespace qx::solver
