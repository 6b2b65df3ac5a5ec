#include "tables/PlacementIndex.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <tuple>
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

// The index after a step, as the builder and the search take it from the index before, is the
// index of the placement reached: for every step of every tile to a free neighbour.
TEST(ShiftedIndex, IsTheIndexOfThePlacementAfterAStep) {
    for (const auto& [cols, rows, count] : {std::tuple{4, 4, 4}, {3, 3, 5}, {5, 2, 3}, {1, 6, 3}}) {
        const Shape shape(cols, rows);
        const int cells = shape.CellCount();
        const int tiles = count; // Clang before 16 cannot capture a structured binding
        const DigitWeights weights = DigitWeightsOf(tiles, cells);
        std::vector<std::uint8_t> placement;
        ForEachPlacement(cells, tiles, placement, [&](const std::vector<std::uint8_t>& p) {
            std::array<std::uint8_t, MaxCells> slotOn{};
            CellMask occupied = 0;
            for (int i = 0; i < tiles; ++i) {
                slotOn[p[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(i);
                occupied |= CellMask{1} << p[static_cast<std::size_t>(i)];
            }
            const std::uint32_t index = PlacementIndex(p.data(), tiles, cells);
            for (int i = 0; i < tiles; ++i) {
                const int from = p[static_cast<std::size_t>(i)];
                for (CellMask to = shape.Neighbours(from) & ~occupied; to != 0; to &= to - 1) {
                    std::vector<std::uint8_t> moved = p;
                    moved[static_cast<std::size_t>(i)] =
                        static_cast<std::uint8_t>(std::countr_zero(to));
                    ASSERT_EQ(ShiftedIndex(index, i, weights[static_cast<std::size_t>(i)], from,
                                           std::countr_zero(to),
                                           occupied & CellsBetween(from, std::countr_zero(to)),
                                           slotOn.data(), weights),
                              PlacementIndex(moved.data(), tiles, cells));
                }
            }
        });
    }
}

} // namespace
} // namespace qx::solver
