#include "solve/PositionAtDistance.h"

#include "SolverTestSupport.h"
#include "base/Solvability.h"
#include "base/WorkerPool.h"
#include "solve/SolveBoard.h"
#include "storage/TableStore.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

namespace qx::solver {
namespace {

// A small board is searched whole: the positions drawn at a distance are all those at that
// distance, each drawn, as a uniform draw does over enough seeds; and none beyond the farthest.
TEST(PositionAtDistance, OnASmallBoardEveryPositionAtTheDistanceIsDrawn) {
    const test::TemporaryFolder folder;
    TableStore tables({std::nullopt, folder.Path()}, [](const StoreNote&) {});
    const SolveContext context{tables, ProcessWorkers()};
    // 2x3: the positions by their distance, from a search that shares nothing with the one
    // tested; the empty cell anywhere, the tiles in every order, the half that can be solved.
    const Shape shape(2, 3);
    std::vector<std::int32_t> order{0, 1, 2, 3, 4, 5};
    std::map<int, std::set<std::vector<std::int32_t>>> atDistance;
    do {
        Cells cells{};
        std::copy(order.begin(), order.end(), cells.begin());
        const std::vector<std::int32_t> position(order.begin(), order.end());
        if (IsSolvable(shape.Cols(), shape.Rows(), position)) {
            atDistance[test::ReferenceDistance(shape, cells)].insert(position);
        }
    } while (std::next_permutation(order.begin(), order.end()));
    const int farthest = atDistance.rbegin()->first;
    EXPECT_EQ(farthest, 21);
    for (const int distance : {0, 1, 10, 20, 21}) {
        std::set<std::vector<std::int32_t>> drawn;
        for (std::uint64_t seed = 0; seed < 400; ++seed) {
            std::mt19937_64 engine(seed);
            const DistantPosition found = PositionAtDistance(2, 3, distance, engine, context);
            ASSERT_EQ(found.Result, DistantPosition::Outcome::Found) << distance;
            drawn.insert(found.Cells);
        }
        EXPECT_EQ(drawn, atDistance[distance]) << distance;
    }
    std::mt19937_64 engine(1);
    const DistantPosition beyond = PositionAtDistance(2, 3, farthest + 1, engine, context);
    EXPECT_EQ(beyond.Result, DistantPosition::Outcome::TooFar);
    EXPECT_EQ(beyond.Farthest, farthest);
}

// On a larger board the walk decides by the lengths of shortest solutions alone, which do not
// depend on how many threads search: one thread or all, the same seed gives the same position.
TEST(PositionAtDistance, TheSameSeedTheSamePositionWhateverTheThreads) {
    TableStore tables(
        {std::nullopt, test::SharedTableFolder()}, [](const StoreNote&) {}, {}, &ProcessWorkers());
    WorkerPool one(1);
    const SolveContext all{tables, ProcessWorkers()};
    const SolveContext single{tables, one};
    for (const int distance : {5, 40, 60}) {
        std::mt19937_64 first(static_cast<std::uint64_t>(distance));
        std::mt19937_64 second(static_cast<std::uint64_t>(distance));
        const DistantPosition a = PositionAtDistance(4, 4, distance, first, all);
        const DistantPosition b = PositionAtDistance(4, 4, distance, second, single);
        ASSERT_EQ(a.Result, DistantPosition::Outcome::Found) << distance;
        EXPECT_EQ(a.Cells, b.Cells) << distance;
        const SolvedBoard solved = SolveBoard(4, 4, a.Cells, all);
        EXPECT_EQ(solved.Found.Tiles.size(), static_cast<std::size_t>(distance));
    }
    std::mt19937_64 engine(3);
    const DistantPosition beyond = PositionAtDistance(4, 4, 81, engine, all);
    EXPECT_EQ(beyond.Result, DistantPosition::Outcome::TooFar);
    EXPECT_EQ(beyond.Farthest, 80);
}

} // namespace
} // namespace qx::solver
