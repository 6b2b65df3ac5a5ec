#include "solve/Replay.h"

#include <gtest/gtest.h>
#include <vector>

namespace qx::solver {
namespace {

// 1 2 3 / 4 _ 5 / 7 8 6: pressing 5, then 6 brings it to the goal.
const std::vector<std::int32_t> TwoMoves3x3{1, 2, 3, 4, 0, 5, 7, 8, 6};

TEST(Replay, OnlyAnAnswerThatEndsInTheGoalPassesWhole) {
    struct Case {
        const char* name;
        std::vector<int> tiles;
        bool legal;
        bool solved;
        std::size_t moves;
    };
    const std::vector<Case> cases{
        {"the answer", {5, 6}, true, true, 2},
        {"one move short", {5}, true, false, 1},
        {"no moves", {}, true, false, 0},
        {"there and back", {5, 6, 6}, true, false, 3},
        {"in the wrong order", {6, 5}, false, false, 0},
        {"a tile two cells away", {5, 4}, false, false, 1},
        {"a diagonal neighbour", {1}, false, false, 0},
        {"the empty cell", {0}, false, false, 0},
        {"a tile not on the board", {5, 9}, false, false, 1},
        {"a negative number", {-5}, false, false, 0},
        {"a detour", {5, 6, 8, 8}, true, true, 4},
    };
    for (const Case& c : cases) {
        const Replay replay = ReplayOnBoard(3, 3, TwoMoves3x3, c.tiles);
        EXPECT_FALSE(ReplayOnBoard(2, 4, TwoMoves3x3, c.tiles).Legal) << c.name << ": 2 x 4";
        EXPECT_EQ(replay.Legal, c.legal) << c.name;
        EXPECT_EQ(replay.Solved, c.solved) << c.name;
        EXPECT_EQ(replay.Moves, c.moves) << c.name;
    }
}

// The tiles are found where the earlier presses left them, on boards of any shape.
TEST(Replay, FollowsTheTilesAcrossALongAnswer) {
    // 1 _ 2 3 4 on a single row: 2, 3 and 4 slide left one by one.
    EXPECT_TRUE(
        ReplayOnBoard(5, 1, std::vector<std::int32_t>{1, 0, 2, 3, 4}, std::vector{2, 3, 4}).Solved);
    // The empty cell of the 2 x 2 goal goes round the board three times: every tile is back.
    std::vector<int> rounds;
    for (int quarter = 0; quarter < 4; ++quarter) {
        rounds.insert(rounds.end(), {3, 1, 2});
    }
    const std::vector<std::int32_t> goal{1, 2, 3, 0};
    const Replay around = ReplayOnBoard(2, 2, goal, rounds);
    EXPECT_TRUE(around.Legal && around.Solved);
    EXPECT_EQ(around.Moves, 12U);
    rounds.resize(6);
    EXPECT_FALSE(ReplayOnBoard(2, 2, goal, rounds).Solved) << "halfway round";
}

} // namespace
} // namespace qx::solver
