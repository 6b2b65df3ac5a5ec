#include "short/ShortSolver.h"

#include "KorfFelner.h"
#include "SolverTestSupport.h"
#include "base/Solvability.h"
#include "base/WorkerPool.h"
#include "short/FrameSearch.h"
#include "short/Grid.h"
#include "short/LinePeeling.h"
#include "short/PathShortening.h"
#include "tables/TableStore.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <numeric>
#include <random>

namespace qx::solver {
namespace {

using test::ReferenceDistance;
using test::ReplayOnBoard;

TableStore& Tables() {
    static TableStore store({std::nullopt, test::SharedTableFolder()},
                            [](const std::string& note) { std::cerr << note << "\n"; });
    return store;
}

SolveContext Context() {
    return {Tables(), ProcessWorkers()};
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

// Random positions of each size: the answer says it is not proven shortest, and its presses are
// legal moves on the game's own board that end in the goal.
TEST_P(ShortOnEverySize, RandomPositionsReplayToTheGoal) {
    const auto [cols, rows] = GetParam();
    std::mt19937 random(static_cast<unsigned>(1000 * cols + rows));
    for (int trial = 0; trial < 2; ++trial) {
        const std::vector<std::int32_t> cells = RandomArrangement(cols, rows, random);
        const Answer answer = SolveShort(cols, rows, cells, Context());
        EXPECT_FALSE(answer.Shortest);
        const test::Replay replay = ReplayOnBoard(cols, rows, cells, answer.Tiles);
        EXPECT_TRUE(replay.Legal) << "trial " << trial;
        EXPECT_TRUE(replay.Solved) << "trial " << trial;
        EXPECT_EQ(replay.Moves, static_cast<int>(answer.Tiles.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShortOnEverySize,
                         ::testing::Values(Size{5, 5}, Size{4, 5}, Size{5, 4}, Size{4, 6},
                                           Size{6, 4}, Size{3, 7}, Size{2, 10}, Size{10, 2},
                                           Size{6, 6}, Size{5, 7}, Size{9, 10}, Size{10, 10}));

// A single line can only be in order, with the empty cell anywhere: the short path slides it
// to the end, in as many moves as it stands away from there.
TEST(ShortSolution, SingleLinesInOrderSlideTheEmptyCellToTheEnd) {
    for (const int length : {2, 5, 10}) {
        for (const bool across : {true, false}) {
            const int cols = across ? length : 1;
            const int rows = across ? 1 : length;
            for (int empty = 0; empty < length; ++empty) {
                std::vector<std::int32_t> cells(static_cast<std::size_t>(length));
                for (int cell = 0, tile = 1; cell < length; ++cell) {
                    cells[static_cast<std::size_t>(cell)] = cell == empty ? 0 : tile++;
                }
                const Answer answer = SolveShort(cols, rows, cells, Context());
                EXPECT_EQ(static_cast<int>(answer.Tiles.size()), length - 1 - empty);
                const test::Replay replay = ReplayOnBoard(cols, rows, cells, answer.Tiles);
                EXPECT_TRUE(replay.Legal && replay.Solved)
                    << SizeName(cols, rows) << ", empty cell " << empty;
            }
        }
    }
}

// Where the shortest solution can be found too, the short one is never shorter: positions a
// few dozen random steps from the goal, against a plain search that shares nothing with the
// solver. These sizes all go through line peeling or the 5 x 5 frame.
TEST(ShortSolution, NeverShorterThanTheShortest) {
    const Size sizes[] = {{5, 5}, {4, 5}, {5, 4}, {3, 6}, {6, 3}, {2, 7}, {7, 2}, {4, 6}};
    std::mt19937 random(16);
    for (const auto& [cols, rows] : sizes) {
        const Shape shape(cols, rows);
        for (int trial = 0; trial < 3; ++trial) {
            const Cells cells = test::RandomWalk(shape, 28, random);
            const std::vector<std::int32_t> values = Values(shape, cells);
            const Answer answer = SolveShort(cols, rows, values, Context());
            const test::Replay replay = ReplayOnBoard(cols, rows, values, answer.Tiles);
            EXPECT_TRUE(replay.Legal && replay.Solved) << SizeName(cols, rows);
            EXPECT_GE(static_cast<int>(answer.Tiles.size()), ReferenceDistance(shape, cells))
                << SizeName(cols, rows) << ", trial " << trial;
        }
    }
}

// Each frame placement is a legal sequence from the start to a position with the first row and
// column home; looked for with the plain estimate (weight one), the first is no longer than a
// known way there.
TEST(PlaceGroup, FramePlacementsAreLegalAndTheFirstIsShortest) {
    const Shape shape(FrameSide, FrameSide);
    const FrameTables tables = StageTables(Tables());
    const std::array<const PatternTable*, 2> frame{tables.Row.get(), tables.Column.get()};
    std::mt19937 random(25);
    for (int trial = 0; trial < 6; ++trial) {
        const Cells start = test::RandomWalk(shape, 24, random);
        const StageSearchResult result = PlaceGroup(
            start, frame, 0, {.WeightTenths = 10, .MaxPlacements = 4, .MaxNodes = 10'000'000});
        ASSERT_FALSE(result.Placements.empty());
        EXPECT_LE(result.Placements.front().Tiles.size(),
                  static_cast<std::size_t>(ReferenceDistance(shape, start)));
        for (const StagePlacement& placement : result.Placements) {
            Grid grid(FrameSide, FrameSide, Values(shape, start));
            for (const int tile : placement.Tiles) {
                grid.PressTile(tile);
            }
            for (int cell = 0; cell < shape.CellCount(); ++cell) {
                ASSERT_EQ(grid.TileAt(cell), placement.After[static_cast<std::size_t>(cell)]);
            }
            for (const std::uint8_t tile : FrameRowTiles) {
                EXPECT_EQ(grid.TileAt(tile - 1), tile);
            }
            for (const std::uint8_t tile : FrameColumnTiles) {
                EXPECT_EQ(grid.TileAt(tile - 1), tile);
            }
        }
    }
}

// A way with detours in it (a press undone at once, a square walked round and back) comes out
// shorter, still legal, and still ending where it did.
TEST(ShortenPath, TakesOutDetoursAndKeepsTheEnd) {
    const Shape shape(5, 5);
    std::mt19937 random(3);
    const Cells start = test::RandomWalk(shape, 30, random);
    Grid grid(5, 5, Values(shape, start));
    std::vector<int> way;
    const auto press = [&](int cell) {
        way.push_back(grid.TileAt(cell));
        grid.Press(cell);
    };
    // Up to the top-left corner, round a 2 x 2 square and back, then a press and its undo.
    while (grid.EmptyCell() >= 5) {
        press(grid.EmptyCell() - 5);
    }
    while (grid.EmptyCell() > 0) {
        press(grid.EmptyCell() - 1);
    }
    for (const int cell : {1, 6, 5, 0, 5, 6, 1, 0, 1, 0}) {
        press(cell);
    }
    std::uint64_t nodes = 0;
    const std::vector<int> shorter = ShortenPath(shape, start, way, {24, 1'000'000}, nodes);
    EXPECT_LT(shorter.size(), way.size());
    Grid replayed(5, 5, Values(shape, start));
    for (const int tile : shorter) {
        replayed.PressTile(tile);
    }
    for (int cell = 0; cell < shape.CellCount(); ++cell) {
        EXPECT_EQ(replayed.TileAt(cell), grid.TileAt(cell)) << "cell " << cell;
    }
}

// Peeling stops at the size asked for, with every line above and left of the part home and
// every tile of the part belonging to it.
TEST(PeelLines, LeavesTheBottomRightPartWithItsOwnTiles) {
    std::mt19937 random(7);
    const std::vector<std::int32_t> cells = RandomArrangement(7, 6, random);
    Grid grid(7, 6, cells);
    const SubBoard part =
        PeelLines(grid, WholeOf(grid), [](int cols, int rows) { return cols * rows <= 12; });
    EXPECT_EQ(part.Cols * part.Rows, 12);
    EXPECT_EQ(part.Left + part.Cols, 7);
    EXPECT_EQ(part.Top + part.Rows, 6);
    for (int cell = 0; cell < grid.CellCount(); ++cell) {
        const bool inPart = cell / 7 >= part.Top && cell % 7 >= part.Left;
        if (!inPart) {
            EXPECT_EQ(grid.TileAt(cell), cell + 1) << "cell " << cell;
        }
    }
    std::vector<std::int32_t> own = SubBoardCells(grid, part);
    std::sort(own.begin(), own.end());
    for (int i = 0; i < part.CellCount(); ++i) {
        EXPECT_EQ(own[static_cast<std::size_t>(i)], i);
    }
    EXPECT_EQ(ReplayOnBoard(7, 6, cells, grid.Pressed()).Legal, true);
}

TEST(Grid, RefusesAPressAwayFromTheEmptyCell) {
    Grid grid(3, 2, std::vector<std::int32_t>{1, 2, 3, 4, 5, 0});
    EXPECT_THROW(grid.Press(0), std::logic_error);
    grid.Press(4);
    EXPECT_EQ(grid.TileAt(5), 5);
    EXPECT_EQ(grid.EmptyCell(), 4);
    EXPECT_EQ(grid.Pressed(), std::vector<int>{5});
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
