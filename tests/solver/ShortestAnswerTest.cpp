#include "search/ShortestAnswer.h"

#include "SolverTestSupport.h"
#include "base/WorkerPool.h"

#include <gtest/gtest.h>
#include <random>

namespace qx::solver {
namespace {

// The search by the quick tables gives up at its own node limit, and the search by the full
// tables that follows it then has none: it finds the shortest way whatever the quick one
// spent. Each heuristic is made only when its search comes to it.
TEST(SearchQuickThenFull, TheFullSearchHasNoLimitOfTheQuickOne) {
    // A position the search does not finish in its first iteration, so that a limit of one node
    // makes it give up: the tables of 3 x 3 are exact, those of 4 x 3 are not.
    const Shape shape(4, 3);
    std::mt19937 random(4343);
    Cells cells = test::RandomWalk(shape, 60, random);
    SearchSettings cut;
    cut.NodeLimit = 1;
    while (SolveOptimally(test::SharedHeuristic(shape), cells, cut).Outcome ==
           SearchOutcome::Found) {
        cells = test::RandomWalk(shape, 60, random);
    }
    const int distance = test::ReferenceDistance(shape, cells);
    struct Case {
        const char* name;
        bool quick;
        std::uint64_t quickNodes;
        bool fullMade;
    };
    const std::vector<Case> cases = {
        {"the quick search finds it", true, 1'000'000'000, false},
        {"the quick search gives up at once", true, 1, true},
        {"no quick search", false, 1, true},
    };
    for (const Case& c : cases) {
        int quickMade = 0;
        int fullMade = 0;
        HeuristicMaker quick;
        if (c.quick) {
            quick = [&] {
                ++quickMade;
                return test::SharedHeuristic(shape);
            };
        }
        const Solution solution = SearchQuickThenFull(cells, {}, quick, c.quickNodes, [&] {
            ++fullMade;
            return test::SharedHeuristic(shape);
        });
        EXPECT_EQ(solution.Outcome, SearchOutcome::Found) << c.name;
        EXPECT_EQ(static_cast<int>(solution.Tiles.size()), distance) << c.name;
        EXPECT_EQ(quickMade, c.quick ? 1 : 0) << c.name;
        EXPECT_EQ(fullMade, c.fullMade ? 1 : 0) << c.name;
    }
}

// Of the shortest ways, the search gives the first in its order of moves, whichever admissible
// tables guide it: no shortest way is cut at the last bound, so none that comes before it is
// missed. The quick tables that answer while the full ones are missing, the smaller set that
// answers a board left by a larger one, and the full set give the same tiles, alone or shared
// among workers, so that an answer built from such parts does not hang on which tables a cache
// held or on how the workers were scheduled.
TEST(ShortestAnswer, TheSameTilesWhicheverTablesAndWorkers) {
    const Shape shape(4, 4);
    const std::vector<TableSet> sets = {*QuickTables(shape), TablesBeside(shape), OwnTables(shape)};
    WorkerPool three(3);
    std::mt19937 random(4444);
    for (int n = 0; n < 3; ++n) {
        const Cells cells = test::RandomWalk(shape, 200, random);
        std::vector<std::uint8_t> first;
        for (const TableSet& set : sets) {
            for (WorkerPool* pool : {static_cast<WorkerPool*>(nullptr), &three}) {
                SearchSettings settings;
                settings.Pool = pool;
                const Solution solution =
                    SolveOptimally(test::SharedHeuristic(set), cells, settings);
                ASSERT_EQ(solution.Outcome, SearchOutcome::Found);
                if (first.empty()) {
                    first = solution.Tiles;
                }
                EXPECT_EQ(solution.Tiles, first) << n;
            }
        }
    }
}

} // namespace
} // namespace qx::solver
