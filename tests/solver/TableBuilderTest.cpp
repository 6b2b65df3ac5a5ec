#include "tables/TableBuilder.h"

#include "base/StopRequest.h"
#include "base/WorkerPool.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

namespace qx::solver {
namespace {

// The least number of moves of `tiles` (moves of other tiles free) that brings each placement
// home, by a plain least-cost search over the pattern tiles and the empty cell together, the
// least over the empty cell's places. Placements it never reaches are left out.
std::map<std::vector<std::uint8_t>, int> PlainLeastMoves(const Shape& shape,
                                                         const std::vector<std::uint8_t>& tiles) {
    // State: the cells of the tiles, then the empty cell.
    using State = std::vector<std::uint8_t>;
    State goal;
    for (const std::uint8_t tile : tiles) {
        goal.push_back(static_cast<std::uint8_t>(shape.GoalCell(tile)));
    }
    goal.push_back(static_cast<std::uint8_t>(shape.GoalCell(0)));
    std::map<State, int> cost{{goal, 0}};
    std::deque<State> queue{goal};
    while (!queue.empty()) {
        const State state = queue.front();
        queue.pop_front();
        const int here = cost[state];
        const int empty = state.back();
        for (int cell = 0; cell < shape.CellCount(); ++cell) {
            if ((shape.Neighbours(empty) >> cell & 1U) == 0) {
                continue;
            }
            State next = state;
            next.back() = static_cast<std::uint8_t>(cell);
            const auto tile = std::find(next.begin(), next.end() - 1, cell);
            const int step = tile != next.end() - 1 ? 1 : 0;
            if (step == 1) {
                *tile = static_cast<std::uint8_t>(empty);
            }
            const auto known = cost.find(next);
            if (known == cost.end() || known->second > here + step) {
                cost[next] = here + step;
                // A free move goes to the front: the queue stays ordered by cost.
                if (step == 0) {
                    queue.push_front(next);
                } else {
                    queue.push_back(next);
                }
            }
        }
    }
    std::map<State, int> least;
    for (const auto& [state, moves] : cost) {
        const State placement(state.begin(), state.end() - 1);
        const auto known = least.find(placement);
        least[placement] = known == least.end() ? moves : std::min(known->second, moves);
    }
    return least;
}

// A table built here and now, alone and by two workers, against the plain search entry by
// entry: half the moves beyond the Manhattan distance, zero where no position leads. Its
// entries take three bits when the largest is at most 7 and four when it is 8 (the 4-tile
// tables of 2 x 3 and 3 x 2 hold a 7 at most, the 5-tile ones an 8), which sets the packed
// size: the entries and one byte more.
TEST(BuildPatternTable, EntriesAsThePlainSearchAtTheirWidth) {
    struct Case {
        Shape BoardShape;
        std::vector<std::uint8_t> Tiles;
        int Largest;
        int Bits;
        std::optional<std::size_t> PackedBytes;
    };
    const std::vector<Case> cases = {
        {Shape(2, 3), {1, 2, 3, 4}, 7, 3, 360 * 3 / 8 + 1},
        {Shape(3, 2), {1, 2, 4, 5}, 7, 3, 360 * 3 / 8 + 1},
        {Shape(2, 3), {1, 2, 3, 4, 5}, 8, 4, 720 * 4 / 8 + 1},
        {Shape(3, 2), {1, 2, 3, 4, 5}, 8, 4, 720 * 4 / 8 + 1},
        {Shape(3, 3), {1, 2, 3}, 3, 3, {}},
        {Shape(3, 3), {2, 5, 8}, 2, 3, {}},
        {Shape(2, 3), {1, 4}, 2, 3, {}},
        {Shape(4, 2), {3, 4, 7}, 4, 3, {}},
        {Shape(1, 5), {2, 3}, 0, 3, {}},
        {Shape(4, 4), {1, 2}, 1, 3, {}},
    };
    WorkerPool two(2);
    for (const Case& c : cases) {
        const Shape& shape = c.BoardShape;
        const int count = static_cast<int>(c.Tiles.size());
        SCOPED_TRACE(std::to_string(shape.Cols()) + "x" + std::to_string(shape.Rows()) + ", " +
                     std::to_string(count) + " tiles from " + std::to_string(c.Tiles[0]));
        const auto least = PlainLeastMoves(shape, c.Tiles);
        for (WorkerPool* pool : {static_cast<WorkerPool*>(nullptr), &two}) {
            const PatternTable table = BuildPatternTable(shape, c.Tiles, {}, pool);
            ASSERT_EQ(table.EntryBits(), c.Bits);
            ASSERT_EQ(table.EntryCount(), PlacementCount(shape.CellCount(), count));
            if (c.PackedBytes) {
                EXPECT_EQ(table.Packed().size(), *c.PackedBytes);
            }
            int largest = 0;
            for (std::uint32_t index = 0; index < table.EntryCount(); ++index) {
                std::vector<std::uint8_t> placement(c.Tiles.size());
                PlacementCells(index, count, shape.CellCount(), placement.data());
                const auto moves = least.find(placement);
                int expected = 0;
                if (moves != least.end()) {
                    int manhattan = 0;
                    for (int i = 0; i < count; ++i) {
                        manhattan +=
                            shape.Distance(placement[static_cast<std::size_t>(i)],
                                           shape.GoalCell(c.Tiles[static_cast<std::size_t>(i)]));
                    }
                    expected = (moves->second - manhattan) / 2;
                }
                ASSERT_EQ(table.Entry(index), expected) << "at " << index;
                largest = std::max(largest, expected);
            }
            EXPECT_EQ(largest, c.Largest);
        }
    }
}

// A table large enough that the workers share many runs of each layer and meet cut-off parts
// of the free cells comes out byte for byte as one worker builds it.
TEST(BuildPatternTable, SharedAmongWorkersAsAlone) {
    const Shape shape(4, 4);
    const std::vector<std::uint8_t> tiles{1, 2, 5, 6, 9};
    const PatternTable alone = BuildPatternTable(shape, tiles);
    for (const unsigned workers : {2U, 3U}) {
        WorkerPool pool(workers);
        const PatternTable shared = BuildPatternTable(shape, tiles, {}, &pool);
        ASSERT_EQ(shared.EntryBits(), alone.EntryBits());
        EXPECT_TRUE(std::ranges::equal(shared.Packed(), alone.Packed())) << workers << " workers";
    }
}

// A stop request ends a build with Stopped, not with a table.
TEST(BuildPatternTable, EndsOnAStopRequest) {
    WorkerPool pool(2);
    StopRequest stop;
    const std::vector<std::uint8_t> tiles{1, 2, 5, 6, 9};
    const BuildProgress stopAtOnce = [&](double /*share*/) { stop.Raise(); };
    EXPECT_THROW(BuildPatternTable(Shape(4, 4), tiles, stopAtOnce, &pool, StopToken(stop)),
                 StopToken::Stopped);
}

TEST(BuildPatternTable, RefusesPatternsThatAreNotSetsOfTiles) {
    const Shape shape(2, 2);
    for (const std::vector<std::uint8_t>& tiles :
         {std::vector<std::uint8_t>{}, {1, 4}, {0, 1}, {2, 2}, {1, 2, 3, 3}}) {
        EXPECT_THROW(BuildPatternTable(shape, tiles), std::invalid_argument);
    }
}

} // namespace
} // namespace qx::solver
