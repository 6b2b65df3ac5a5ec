#include "solve/SolveBoard.h"

#include "SolverTestSupport.h"
#include "base/BoardSizes.h"
#include "base/WorkerPool.h"
#include "search/WaySearch.h"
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

// A budget of work in place of the time ends the short answer's searches at the same point of
// their work on every run, however fast the machine: the same answer twice.
TEST(SolveBoard, AWorkBudgetGivesTheSameAnswerEveryTime) {
    TableStore tables(
        {std::nullopt, test::SharedTableFolder()}, [](const StoreNote&) {}, {}, &ProcessWorkers());
    const SolveContext context{tables, ProcessWorkers()};
    std::mt19937 random(66);
    const std::vector<std::int32_t> cells = test::RandomWalk(6, 6, 400, random).Values();
    SolveBudget budget;
    budget.Work = 100'000;
    budget.Time = std::chrono::milliseconds(0); // not read: the work counts instead
    const SolvedBoard first = SolveBoard(6, 6, cells, context, budget);
    const SolvedBoard second = SolveBoard(6, 6, cells, context, budget);
    ASSERT_EQ(first.Outcome, SolvedBoard::Verdict::Answered);
    ASSERT_EQ(second.Outcome, SolvedBoard::Verdict::Answered);
    EXPECT_EQ(first.Found.Tiles, second.Found.Tiles);
    EXPECT_EQ(first.Found.LowerBound, second.Found.LowerBound);
    EXPECT_FALSE(first.Found.Shortest());
    // The search for a proof had its share of the work, not a share of no time at all: it got
    // past the bound it started from.
    const Position start(6, 6, cells);
    EXPECT_GT(first.Found.LowerBound, ConflictEstimate(start, Position::Goal(6, 6)));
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
