#include "short/AnswerWithinBudget.h"

#include "KorfFelner.h"
#include "SolverTestSupport.h"
#include "base/Solvability.h"
#include "base/WorkBudget.h"
#include "base/WorkerPool.h"
#include "search/Position.h"
#include "search/ShortestAnswer.h"
#include "short/FrameBoard.h"
#include "short/LinePeeling.h"
#include "short/PathShortening.h"
#include "short/SubBoard.h"
#include "short/TrackedPosition.h"
#include "solve/SizePolicy.h"
#include "solve/SolveBudget.h"
#include "storage/TableStore.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <limits>
#include <numeric>
#include <random>

namespace qx::solver {
namespace {

using test::ReferenceDistance;
using test::ReplayOnBoard;

TableStore& Tables() {
    static TableStore store({std::nullopt, test::SharedTableFolder()}, [](const StoreNote& note) {
        std::cerr << "a table file of no use: " << note.Path << "\n";
    });
    return store;
}

SolveContext Context() {
    return {Tables(), ProcessWorkers()};
}

// A budget of `time` from now, as the front door makes it.
StopToken Budget(std::chrono::milliseconds time = DefaultAnswerTime) {
    return StopToken().Until(std::chrono::steady_clock::now() + time);
}

// A uniformly random solvable arrangement of a board of any size the game holds.
std::vector<std::int32_t> RandomArrangement(int cols, int rows, std::mt19937& random) {
    std::vector<std::int32_t> cells(static_cast<std::size_t>(cols * rows));
    std::iota(cells.begin(), cells.end(), 0);
    do {
        std::shuffle(cells.begin(), cells.end(), random);
    } while (!IsSolvable(cols, rows, cells));
    return cells;
}

std::vector<std::int32_t> Values(const Shape& shape, const Cells& cells) {
    return {cells.begin(), cells.begin() + shape.CellCount()};
}

struct Size {
    int Cols;
    int Rows;
};

void PrintTo(const Size& size, std::ostream* out) {
    *out << SizeName(size.Cols, size.Rows);
}

TEST(AnsweringFor, ShortUpToTenByTenBeyondTheShortestOnes) {
    const struct {
        Size Board;
        Answering Expected;
    } cases[] = {
        {{4, 4}, Answering::Shortest},  {{3, 4}, Answering::Shortest},
        {{1, 10}, Answering::Shortest}, {{10, 1}, Answering::Shortest},
        {{5, 5}, Answering::Short},     {{4, 6}, Answering::Short},
        {{6, 6}, Answering::Short},     {{2, 10}, Answering::Short},
        {{10, 10}, Answering::Short},   {{9, 10}, Answering::Short},
        {{11, 10}, Answering::Refused}, {{10, 11}, Answering::Refused},
        {{0, 5}, Answering::Refused},
    };
    for (const auto& [board, expected] : cases) {
        EXPECT_EQ(AnsweringFor(board.Cols, board.Rows), expected)
            << SizeName(board.Cols, board.Rows);
    }
}

class ShortOnEverySize : public ::testing::TestWithParam<Size> {};

// With no time to look for anything better, a random position still gets an answer put
// together in stages: its presses are legal moves on the game's own board that end in the
// goal, it says it is not proven shortest, and the bound it states is below its length.
TEST_P(ShortOnEverySize, WithoutABudgetAnAnswerInStages) {
    const auto [cols, rows] = GetParam();
    std::mt19937 random(static_cast<unsigned>(1000 * cols + rows));
    const std::vector<std::int32_t> cells = RandomArrangement(cols, rows, random);
    const Answer answer =
        AnswerWithinBudget(cols, rows, cells, Context(), Budget(std::chrono::milliseconds{0}));
    EXPECT_FALSE(answer.Shortest());
    EXPECT_GT(answer.LowerBound, 0);
    EXPECT_LT(answer.LowerBound, static_cast<int>(answer.Tiles.size()));
    const test::Replay replay = ReplayOnBoard(cols, rows, cells, answer.Tiles);
    EXPECT_TRUE(replay.Legal && replay.Solved);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShortOnEverySize,
                         ::testing::Values(Size{5, 5}, Size{4, 5}, Size{5, 4}, Size{4, 6},
                                           Size{6, 4}, Size{3, 7}, Size{2, 10}, Size{10, 2},
                                           Size{6, 6}, Size{5, 7}, Size{9, 10}, Size{10, 10}));

// Near the goal the search for a shortest solution finishes within the work a board gets by
// default, counted rather than timed, so that a slow or busy machine finds it as well: the
// answer is as long as the plain search's, or as the Manhattan distance where that is the
// length of the walk, and is not marked. A solved board needs no move, and that is the shortest
// too.
TEST(AnswerWithinBudget, NearTheGoalTheShortestUnmarked) {
    const Size sizes[] = {{5, 5},  {4, 5},  {5, 4}, {3, 7}, {7, 3},
                          {2, 10}, {10, 2}, {4, 6}, {6, 6}, {10, 10}};
    std::mt19937 random(8);
    for (const auto& [cols, rows] : sizes) {
        std::vector<std::int32_t> cells;
        int shortest = 0;
        if (cols * rows <= MaxCells) {
            const Shape shape(cols, rows);
            const Cells walked = test::RandomWalk(shape, 22, random);
            cells = Values(shape, walked);
            shortest = ReferenceDistance(shape, walked);
        } else {
            shortest = 18;
            cells = test::ExactlyFromGoal(cols, rows, shortest, random).Values();
        }
        WorkBudget work(DefaultAnswerWork);
        const Answer answer =
            AnswerWithinBudget(cols, rows, cells, Context(), StopToken().Within(work));
        EXPECT_TRUE(answer.Shortest()) << SizeName(cols, rows);
        EXPECT_EQ(static_cast<int>(answer.Tiles.size()), shortest) << SizeName(cols, rows);
        EXPECT_TRUE(ReplayOnBoard(cols, rows, cells, answer.Tiles).Solved);

        const std::vector<std::int32_t> goal = Position::Goal(cols, rows).Values();
        const Answer none =
            AnswerWithinBudget(cols, rows, goal, Context(), Budget(std::chrono::milliseconds{0}));
        EXPECT_TRUE(none.Shortest() && none.Tiles.empty()) << SizeName(cols, rows);
    }
}

// Where the shortest solution is known, an answer is never shorter, and the least number of
// moves it states is never more: with no budget (the answer in stages), and with a small one
// (the searches that follow, cut wherever the time runs out).
TEST(AnswerWithinBudget, NeverShorterThanTheShortestNorItsBoundAbove) {
    const Size sizes[] = {{5, 5}, {4, 5}, {3, 6}, {6, 3}, {2, 7}, {4, 6}};
    std::mt19937 random(16);
    for (const auto& [cols, rows] : sizes) {
        const Shape shape(cols, rows);
        const Cells cells = test::RandomWalk(shape, 36, random);
        const std::vector<std::int32_t> values = Values(shape, cells);
        const int shortest = ReferenceDistance(shape, cells);
        for (const int budget : {0, 100}) {
            const Answer answer = AnswerWithinBudget(cols, rows, values, Context(),
                                                     Budget(std::chrono::milliseconds{budget}));
            const test::Replay replay = ReplayOnBoard(cols, rows, values, answer.Tiles);
            EXPECT_TRUE(replay.Legal && replay.Solved) << SizeName(cols, rows);
            EXPECT_GE(static_cast<int>(answer.Tiles.size()), shortest) << SizeName(cols, rows);
            if (answer.Shortest()) {
                EXPECT_EQ(static_cast<int>(answer.Tiles.size()), shortest);
            } else {
                EXPECT_LE(answer.LowerBound, shortest) << SizeName(cols, rows);
            }
        }
    }
}

// What a short answer's searches tell the observer is the stage the work is at: never a bound,
// which would be the bound of a part (a 4 x 4 board, a window of the way), not of the answer.
TEST(AnswerWithinBudget, TellsItsStagesAndNoBoundOfAPart) {
    std::mt19937 random(36);
    const std::vector<std::int32_t> cells = RandomArrangement(6, 6, random);
    std::vector<SearchStatus> told;
    const SolveContext context{Tables(), ProcessWorkers(),
                               [&told](const SearchStatus& status) { told.push_back(status); }};
    const Answer answer =
        AnswerWithinBudget(6, 6, cells, context, Budget(std::chrono::milliseconds{200}));
    EXPECT_TRUE(ReplayOnBoard(6, 6, cells, answer.Tiles).Solved);
    ASSERT_FALSE(told.empty());
    for (const SearchStatus& status : told) {
        EXPECT_EQ(status.Bound, 0) << static_cast<int>(status.Stage);
        EXPECT_NE(status.Stage, AnswerStage::None);
    }
}

// The 5 x 5 board's way is the best of those its frame placements give: each placement with
// the shortest solution of the 4 x 4 board it leaves.
TEST(SolveFrameBoard, TheBestOfItsPlacements) {
    const Shape shape(FrameSide, FrameSide);
    const Group frame = FrameGroup(StageTables(Tables()));
    std::mt19937 random(55);
    for (int trial = 0; trial < 1; ++trial) {
        const Position start(FrameSide, FrameSide,
                             Values(shape, test::RandomPosition(shape, random)));
        const FrameWay way = SolveFrameBoard(start, Context(), StopToken());
        ASSERT_EQ(way.Outcome, SearchOutcome::Found);
        EXPECT_TRUE(PositionsAlong(start, way.Tiles).back().IsGoal());
        std::size_t best = std::numeric_limits<std::size_t>::max();
        for (const GroupSearchLimits& limits : FrameSearches) {
            const GroupSearchResult placed = PlaceGroup(start, frame, limits);
            for (const GroupPlacement& placement : placed.Placements) {
                const SubBoard inner{1, 1, FrameSide - 1, FrameSide - 1};
                const Answer rest = ShortestAnswer(
                    inner.Cols, inner.Rows, SubBoardCells(TrackedPosition(placement.After), inner),
                    Context(), TableChoice::Beside);
                best = std::min(best, placement.Tiles.size() + rest.Tiles.size());
            }
            if (placed.Outcome == SearchOutcome::Found) {
                break;
            }
        }
        EXPECT_EQ(way.Tiles.size(), best) << "trial " << trial;
    }
}

// Each frame placement is a legal sequence from the start to a position with the first row and
// column home; looked for with the plain estimate (weight one), the first is no longer than a
// known way there.
TEST(PlaceGroup, FramePlacementsAreLegalAndTheFirstIsShortest) {
    const Shape shape(FrameSide, FrameSide);
    const FrameTables tables = StageTables(Tables());
    const Group frame = FrameGroup(tables);
    std::mt19937 random(25);
    for (int trial = 0; trial < 6; ++trial) {
        const Cells walked = test::RandomWalk(shape, 24, random);
        const Position start(FrameSide, FrameSide, Values(shape, walked));
        const GroupSearchResult result = PlaceGroup(
            start, frame, {.WeightTenths = 10, .MaxPlacements = 4, .NodeLimit = 10'000'000});
        ASSERT_EQ(result.Outcome, SearchOutcome::Found);
        EXPECT_LE(result.Placements.front().Tiles.size(),
                  static_cast<std::size_t>(ReferenceDistance(shape, walked)));
        for (const GroupPlacement& placement : result.Placements) {
            const Position after = PositionsAlong(start, placement.Tiles).back();
            EXPECT_EQ(after, placement.After);
            for (const std::uint8_t tile : FrameRowTiles) {
                EXPECT_EQ(after.TileAt(tile - 1), tile);
            }
            for (const std::uint8_t tile : FrameColumnTiles) {
                EXPECT_EQ(after.TileAt(tile - 1), tile);
            }
        }
    }
}

// A way that walks the empty cell straight to a corner is a shortest way there: the empty cell
// moves one cell a move. Detours put into it, a square walked round and back and presses
// undone at once, come out whole, however the pieces looked at fall on them: also where taking
// out the middle of a detour leaves the rest of it across the start of the next piece.
TEST(ShortenPath, TakesOutEveryDetourWhereverThePiecesFall) {
    for (const int window : {4, 6, 24}) {
        for (int lead = 0; lead < 4; ++lead) {
            Position position = Position::Goal(6, 5);
            for (int step = 0; step < lead; ++step) {
                position.Press(position.TileAt(position.EmptyCell() - 1));
            }
            const Position start = position;
            std::vector<int> way;
            std::vector<int> straight;
            const auto press = [&](int cell, bool detour) {
                way.push_back(position.TileAt(cell));
                if (!detour) {
                    straight.push_back(way.back());
                }
                position.Press(way.back());
            };
            while (position.EmptyCell() % 6 > 0) {
                press(position.EmptyCell() - 1, false);
            }
            // Round the square above-right and back, then a tile pressed and pressed back.
            for (const int step : {-6, 1, 6, -1, 1, -6, -1, 6, -6, 6}) {
                press(position.EmptyCell() + step, true);
            }
            while (position.EmptyCell() >= 6) {
                press(position.EmptyCell() - 6, false);
            }
            std::uint64_t nodes = 0;
            const std::vector<int> shorter =
                ShortenPath(start, way, {.Window = window, .NodeLimit = 1'000'000}, nodes);
            EXPECT_EQ(shorter.size(), straight.size()) << "window " << window << ", lead " << lead;
            EXPECT_EQ(PositionsAlong(start, shorter).back(), position);
        }
    }
}

// Peeling stops at the size asked for, with every line above and left of the part home and
// every tile of the part belonging to it.
TEST(PeelLines, LeavesTheBottomRightPartWithItsOwnTiles) {
    std::mt19937 random(7);
    const std::vector<std::int32_t> cells = RandomArrangement(7, 6, random);
    TrackedPosition board(7, 6, cells);
    const SubBoard part =
        PeelLines(board, WholeOf(board), [](int cols, int rows) { return cols * rows <= 12; });
    EXPECT_EQ(part.Cols * part.Rows, 12);
    EXPECT_EQ(part.Left + part.Cols, 7);
    EXPECT_EQ(part.Top + part.Rows, 6);
    for (int cell = 0; cell < board.CellCount(); ++cell) {
        const bool inPart = cell / 7 >= part.Top && cell % 7 >= part.Left;
        if (!inPart) {
            EXPECT_EQ(board.TileAt(cell), cell + 1) << "cell " << cell;
        }
    }
    std::vector<std::int32_t> own = SubBoardCells(board, part);
    std::sort(own.begin(), own.end());
    for (int i = 0; i < part.CellCount(); ++i) {
        EXPECT_EQ(own[static_cast<std::size_t>(i)], i);
    }
    EXPECT_EQ(ReplayOnBoard(7, 6, cells, board.Pressed()).Legal, true);
}

TEST(TrackedPosition, RefusesAPressAwayFromTheEmptyCell) {
    TrackedPosition board(3, 2, std::vector<std::int32_t>{1, 2, 3, 4, 5, 0});
    EXPECT_THROW(board.Press(0), std::logic_error);
    board.Press(4);
    EXPECT_EQ(board.TileAt(5), 5);
    EXPECT_EQ(board.EmptyCell(), 4);
    EXPECT_EQ(board.Pressed(), std::vector<int>{5});
}

// The published 5 x 5 positions have their goal with the empty cell first; the half turn takes
// that goal to this game's goal, a move to a move, and every published position to a
// solvable one.
TEST(KorfFelner, HalfTurnTakesTheirGoalToOurs) {
    const Shape shape(5, 5);
    std::vector<std::int32_t> theirGoal(25);
    std::iota(theirGoal.begin(), theirGoal.end(), 0);
    EXPECT_EQ(bench::FromEmptyFirstGoal(theirGoal), Values(shape, GoalCells(shape)));

    // One move from their goal (tile 1 into the empty top-left cell) is one move from ours.
    std::vector<std::int32_t> oneMove = theirGoal;
    std::swap(oneMove[0], oneMove[1]);
    const std::vector<std::int32_t> turned = bench::FromEmptyFirstGoal(oneMove);
    Cells cells{};
    std::copy(turned.begin(), turned.end(), cells.begin());
    EXPECT_EQ(ReferenceDistance(shape, cells), 1);

    const auto positions = bench::ReadKorfFelner(QX_KORF_FELNER_FILE);
    ASSERT_EQ(positions.size(), 50U);
    int total = 0;
    for (const auto& position : positions) {
        EXPECT_TRUE(IsSolvable(5, 5, position.Cells));
        total += position.Shortest;
    }
    EXPECT_EQ(total, 5039); // a mean of 100.78, as published
}

} // namespace
} // namespace qx::solver
