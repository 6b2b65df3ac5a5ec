#include "tables/PatternTable.h"
#include "tables/TableBuilder.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace qx::solver {
namespace {

// Every placement of `count` tiles on `cells` cells, by brute force.
void ForEachPlacement(int cells, int count, std::vector<std::uint8_t>& placement,
                      const std::function<void(const std::vector<std::uint8_t>&)>& visit) {
    if (static_cast<int>(placement.size()) == count) {
        visit(placement);
        return;
    }
    for (int cell = 0; cell < cells; ++cell) {
        if (std::find(placement.begin(), placement.end(), cell) == placement.end()) {
            placement.push_back(static_cast<std::uint8_t>(cell));
            ForEachPlacement(cells, count, placement, visit);
            placement.pop_back();
        }
    }
}

TEST(PlacementIndex, NumbersEveryPlacementOnceWithoutGaps) {
    for (const auto& shape : {std::pair{16, 3}, {9, 8}, {12, 5}, {2, 1}, {6, 6}}) {
        // Clang before 16 cannot capture a structured binding in a lambda.
        const int cells = shape.first;
        const int count = shape.second;
        std::set<std::uint32_t> seen;
        std::vector<std::uint8_t> placement;
        ForEachPlacement(cells, count, placement, [&](const std::vector<std::uint8_t>& p) {
            const std::uint32_t index = PlacementIndex(p.data(), count, cells);
            ASSERT_LT(index, PlacementCount(cells, count));
            ASSERT_TRUE(seen.insert(index).second);
            std::vector<std::uint8_t> back(p.size());
            PlacementCells(index, count, cells, back.data());
            ASSERT_EQ(back, p);
        });
        EXPECT_EQ(seen.size(), PlacementCount(cells, count));
    }
}

// The table's entries against a plain least-cost search over the pattern tiles and the empty
// cell together, moves of other tiles free, the least over the empty cell's places.
TEST(BuildPatternTable, EntriesAreHalfTheMovesBeyondManhattan) {
    const std::vector<std::pair<Shape, std::vector<std::uint8_t>>> cases = {
        {Shape(3, 3), {1, 2, 3}}, {Shape(3, 3), {2, 5, 8}}, {Shape(2, 3), {1, 4}},
        {Shape(4, 2), {3, 4, 7}}, {Shape(1, 5), {2, 3}},    {Shape(4, 4), {1, 2}}};
    for (const auto& [shape, tiles] : cases) {
        const int count = static_cast<int>(tiles.size());
        const int cells = shape.CellCount();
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
            for (int cell = 0; cell < cells; ++cell) {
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

        const PatternTable table = BuildPatternTable(shape, tiles);
        for (const auto& [placement, moves] : least) {
            int manhattan = 0;
            for (int i = 0; i < count; ++i) {
                manhattan += shape.Distance(placement[static_cast<std::size_t>(i)],
                                            shape.GoalCell(tiles[static_cast<std::size_t>(i)]));
            }
            ASSERT_EQ(table.Entry(PlacementIndex(placement.data(), count, cells)) * 2,
                      moves - manhattan);
        }
    }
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
