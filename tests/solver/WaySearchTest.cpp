#include "search/WaySearch.h"

#include "SolverTestSupport.h"
#include "search/BestFirstSearch.h"
#include "search/ConflictBoard.h"
#include "search/Position.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace qx::solver {
namespace {

using test::ReferenceDistance;

Cells AsCells(const Position& position) {
    Cells cells{};
    const std::vector<std::int32_t> values = position.Values();
    std::copy(values.begin(), values.end(), cells.begin());
    return cells;
}

// Whether `tiles` pressed from `from` lead to `to`.
bool Leads(const Position& from, const std::vector<int>& tiles, const Position& to) {
    return PositionsAlong(from, tiles).back() == to;
}

struct Size {
    int Cols;
    int Rows;
};

TEST(Position, PressesOnlyTilesNextToTheEmptyCell) {
    Position position(3, 2, std::vector<std::int32_t>{1, 2, 3, 4, 0, 5});
    EXPECT_THROW(position.Press(1), std::logic_error);
    EXPECT_THROW(position.Press(6), std::logic_error);
    position.Press(5);
    EXPECT_TRUE(position.IsGoal());
    EXPECT_EQ(position.Values(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 0}));
    EXPECT_THROW(Position(2, 2, std::vector<std::int32_t>{1, 1, 2, 0}), std::invalid_argument);
    EXPECT_THROW(Position(11, 1, std::vector<std::int32_t>(11)), std::invalid_argument);
}

// The estimate never exceeds the moves left, on boards of every shape, and the search guided by
// it finds ways exactly as long as a plain search's, to the goal.
TEST(FindWay, AsShortAsThePlainSearch) {
    const Size sizes[] = {{4, 4}, {5, 5}, {3, 7}, {7, 3}, {2, 10}, {6, 4}};
    std::mt19937 random(21);
    for (const auto& [cols, rows] : sizes) {
        const Shape shape(cols, rows);
        for (int trial = 0; trial < 4; ++trial) {
            const Position start = test::RandomWalk(cols, rows, 30, random);
            const int shortest = ReferenceDistance(shape, AsCells(start));
            const Position goal = Position::Goal(cols, rows);
            EXPECT_LE(ConflictEstimate(start, goal), shortest) << SizeName(cols, rows);
            const WaySearchResult way = FindWay(start, goal, {});
            ASSERT_EQ(way.Outcome, SearchOutcome::Found);
            EXPECT_EQ(static_cast<int>(way.Tiles.size()), shortest) << SizeName(cols, rows);
            EXPECT_TRUE(Leads(start, way.Tiles, goal));
            EXPECT_EQ(way.LowerBound, shortest);
        }
    }
}

// The automaton of duplicate move sequences takes nodes from the search, not ways: with it and
// with only the move straight back left out, ways as short between the same positions, in far
// fewer nodes over them all; a weighted search within its weight. (One position may take more:
// the search tries the moves in another order than the automaton's, so the first way it would
// find may be one the automaton leaves out, and it searches on for another.)
TEST(FindWay, TheAutomatonLeavesOutNodesNotWays) {
    const Size sizes[] = {{4, 4}, {5, 5}, {3, 7}, {7, 3}, {2, 10}, {10, 10}};
    std::mt19937 random(22);
    std::uint64_t plainNodes = 0;
    std::uint64_t prunedNodes = 0;
    for (const auto& [cols, rows] : sizes) {
        for (int trial = 0; trial < 2; ++trial) {
            SCOPED_TRACE(SizeName(cols, rows));
            const Position start = test::RandomWalk(cols, rows, 34, random);
            const Position to = test::RandomWalk(cols, rows, 20, random);
            const Position goal = Position::Goal(cols, rows);
            std::size_t shortest = 0; // to the goal
            for (const Position& target : {goal, to}) {
                const WaySearchResult plain =
                    FindWay(start, target, {.Pruning = nullptr, .Observer = {}});
                const WaySearchResult pruned = FindWay(start, target, {});
                ASSERT_EQ(pruned.Outcome, SearchOutcome::Found);
                EXPECT_EQ(pruned.Tiles.size(), plain.Tiles.size());
                EXPECT_TRUE(Leads(start, pruned.Tiles, target));
                plainNodes += plain.Nodes;
                prunedNodes += pruned.Nodes;
                shortest = target == goal ? pruned.Tiles.size() : shortest;
            }
            const WaySearchResult weighted =
                FindWay(start, goal, {.WeightTenths = 15, .Observer = {}});
            ASSERT_EQ(weighted.Outcome, SearchOutcome::Found);
            EXPECT_TRUE(Leads(start, weighted.Tiles, goal));
            EXPECT_LE(weighted.Tiles.size() * 10, shortest * 15);
        }
    }
    EXPECT_LT(prunedNodes, plainNodes * 4 / 5);
}

// Between two positions along a way on the largest board: a way no longer than the one between
// them, and none shorter than the one found.
TEST(FindWay, BetweenAnyTwoPositionsOfOneBoard) {
    std::mt19937 random(100);
    const Position start = test::RandomWalk(10, 10, 60, random);
    std::vector<int> walk;
    Position at = start;
    for (int step = 0; step < 24; ++step) {
        std::vector<int> tiles;
        for (int cell = 0; cell < at.CellCount(); ++cell) {
            if (at.AreNeighbours(cell, at.EmptyCell())) {
                tiles.push_back(at.TileAt(cell));
            }
        }
        walk.push_back(
            tiles[std::uniform_int_distribution<std::size_t>(0, tiles.size() - 1)(random)]);
        at.Press(walk.back());
    }
    const WaySearchResult way = FindWay(start, at, {});
    ASSERT_EQ(way.Outcome, SearchOutcome::Found);
    EXPECT_LE(way.Tiles.size(), walk.size());
    EXPECT_TRUE(Leads(start, way.Tiles, at));
    const int length = static_cast<int>(way.Tiles.size());
    EXPECT_EQ(FindWay(start, at, {.Below = length, .Observer = {}}).Outcome, SearchOutcome::NoWay);
    EXPECT_THROW(FindWay(start, Position::Goal(5, 5), {}), std::invalid_argument);
}

// A search that runs out of nodes or time gives up, with a lower bound that is still one; a
// heavier weight finds a way soon, never more than the weight times longer than the shortest:
// within a few thousand positions, far below the limit that keeps a search that lost its way
// from taking all the memory.
TEST(FindWay, LimitsAndWeights) {
    std::mt19937 random(5);
    const Shape shape(5, 5);
    const Position goal = Position::Goal(5, 5);
    for (int trial = 0; trial < 3; ++trial) {
        const Position start = test::RandomWalk(5, 5, 44, random);
        const int shortest = ReferenceDistance(shape, AsCells(start));
        const WaySearchResult cut = FindWay(start, goal, {.NodeLimit = 1, .Observer = {}});
        if (cut.Outcome == SearchOutcome::GaveUp) {
            EXPECT_LE(cut.LowerBound, shortest);
        }
        const WaySearchResult late =
            FindWay(start, goal,
                    {.Stop = StopToken().Until(std::chrono::steady_clock::now()), .Observer = {}});
        EXPECT_EQ(late.Outcome, shortest == 0 ? SearchOutcome::Found : SearchOutcome::GaveUp);
        EXPECT_LE(late.LowerBound, shortest);
        for (const int weight : {15, 30}) {
            for (const auto& search : {FindWay, FindWayBestFirst}) {
                const WaySearchResult way = search(
                    start, goal, {.WeightTenths = weight, .NodeLimit = 200'000, .Observer = {}});
                ASSERT_EQ(way.Outcome, SearchOutcome::Found);
                EXPECT_TRUE(Leads(start, way.Tiles, goal));
                EXPECT_LE(static_cast<int>(way.Tiles.size()) * 10, shortest * weight);
                EXPECT_GE(static_cast<int>(way.Tiles.size()), shortest);
            }
        }
    }
}

// The best-first search on a board too large for the plain search: positions whose Manhattan
// distance is the length of their walk are exactly that far from the goal.
TEST(FindWayBestFirst, ShortestAtWeightOneAndNoneBelowIt) {
    std::mt19937 random(64);
    const Position goal = Position::Goal(10, 10);
    for (int trial = 0; trial < 3; ++trial) {
        const Position start = test::ExactlyFromGoal(10, 10, 24, random);
        const WaySearchResult way = FindWayBestFirst(start, goal, {});
        ASSERT_EQ(way.Outcome, SearchOutcome::Found);
        EXPECT_EQ(way.Tiles.size(), 24U);
        EXPECT_TRUE(Leads(start, way.Tiles, goal));
        EXPECT_EQ(FindWayBestFirst(start, goal, {.Below = 24, .Observer = {}}).Outcome,
                  SearchOutcome::NoWay);
    }
}

} // namespace
} // namespace qx::solver
