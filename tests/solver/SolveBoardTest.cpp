#include "solve/SolveBoard.h"

#include "SolverTestSupport.h"
#include "base/BoardSizes.h"
#include "base/WorkerPool.h"
#include "storage/TableStore.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <random>

namespace qx::solver {
namespace {

// A board that needs no table gets none: a solved board, and one a few moves from the goal, are
// answered with their shortest solutions, not marked, and a cache folder that starts empty
// stays empty, with no table held either. On boards whose answers are always shortest, which
// have tables of their own, and on larger ones.
TEST(SolveBoard, NearTheGoalWithoutAnyTable) {
    const struct {
        int Cols;
        int Rows;
    } sizes[] = {{4, 4}, {5, 3}, {2, 8}, {8, 2}, {3, 3}, {5, 5}, {6, 6}, {10, 10}, {2, 10}};
    std::mt19937 random(20);
    for (const auto& [cols, rows] : sizes) {
        const test::TemporaryFolder folder;
        TableStore tables({std::nullopt, folder.Path()}, [](const StoreNote& note) {
            std::cerr << "a table file of no use: " << note.Path << "\n";
        });
        const SolveContext context{tables, ProcessWorkers()};
        const std::string name = SizeName(cols, rows);

        const SolvedBoard solved =
            SolveBoard(cols, rows, Position::Goal(cols, rows).Values(), context);
        EXPECT_EQ(solved.Outcome, SolvedBoard::Verdict::Answered) << name;
        EXPECT_TRUE(solved.Found.Shortest() && solved.Found.Tiles.empty()) << name;

        const std::vector<std::int32_t> near =
            test::ExactlyFromGoal(cols, rows, 12, random).Values();
        const SolvedBoard answer = SolveBoard(cols, rows, near, context);
        EXPECT_EQ(answer.Outcome, SolvedBoard::Verdict::Answered) << name;
        EXPECT_TRUE(answer.Found.Shortest()) << name;
        EXPECT_EQ(answer.Found.Tiles.size(), 12U) << name;
        EXPECT_TRUE(answer.Replayed.Solved) << name;

        EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << name;
        EXPECT_EQ(tables.HeldBytes(), 0U) << name;
    }
}

// An answer is shortest when its length reaches the bound that was proven: as long as it, as a
// shortest answer always is; one move longer is not, and neither is an answer of which nothing
// is known.
TEST(Answer, ShortestWhenItsLengthReachesTheProvenBound) {
    struct Case {
        std::size_t length;
        int bound;
        bool shortest;
    };
    for (const Case& c : {Case{2, 2, true}, Case{0, 0, true}, Case{3, 2, false}, Case{3, 0, false},
                          Case{80, 80, true}, Case{81, 80, false}}) {
        const Answer answer{std::vector<int>(c.length, 1), c.bound, 0};
        EXPECT_EQ(answer.Shortest(), c.shortest) << c.length << " moves, bound " << c.bound;
    }
}

} // namespace
} // namespace qx::solver
