#include "base/RandomPosition.h"

#include "base/Solvability.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <vector>

namespace qx::solver {
namespace {

bool HoldsEveryTileOnce(std::vector<std::int32_t> cells) {
    std::sort(cells.begin(), cells.end());
    std::vector<std::int32_t> all(cells.size());
    std::iota(all.begin(), all.end(), 0);
    return cells == all;
}

TEST(RandomPosition, AlwaysSolvableOnEveryBoardSize) {
    for (const auto& [cols, rows] : {std::pair{1, 1},
                                     {1, 2},
                                     {2, 1},
                                     {1, 10},
                                     {10, 1},
                                     {2, 2},
                                     {2, 3},
                                     {3, 3},
                                     {4, 4},
                                     {5, 5},
                                     {3, 7},
                                     {10, 9},
                                     {10, 10}}) {
        for (std::uint64_t seed = 0; seed < 40; ++seed) {
            const std::vector<std::int32_t> cells = RandomPosition(cols, rows, seed);
            ASSERT_EQ(cells.size(), static_cast<std::size_t>(cols * rows));
            EXPECT_TRUE(HoldsEveryTileOnce(cells));
            EXPECT_TRUE(IsSolvable(cols, rows, cells)) << cols << "x" << rows << " " << seed;
        }
    }
    for (const auto& [cols, rows] : {std::pair{0, 3}, {3, 0}, {11, 2}, {2, 11}}) {
        EXPECT_THROW(RandomPosition(cols, rows, 1), std::invalid_argument);
    }
}

// Chi-square over the draws of one engine: the 360 solvable positions of a 2 x 3 board, each
// drawn 100 times on average, and the 4 of a single row. The statistic has a mean of the cells
// less one and a standard deviation near the square root of twice that: the bounds lie more
// than six of those above.
TEST(RandomPosition, UniformOverTheSolvablePositions) {
    for (const auto& [cols, rows, positions, bound] :
         {std::tuple{2, 3, 360, 560.0}, {4, 1, 4, 30.0}, {1, 3, 3, 25.0}}) {
        std::mt19937_64 engine(2024);
        std::map<std::vector<std::int32_t>, int> seen;
        const int draws = positions * 100;
        for (int n = 0; n < draws; ++n) {
            ++seen[RandomPosition(cols, rows, engine)];
        }
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(positions));
        double chiSquare = 0;
        const double expected = static_cast<double>(draws) / positions;
        for (const auto& [cells, count] : seen) {
            chiSquare += (count - expected) * (count - expected) / expected;
        }
        EXPECT_LT(chiSquare, bound) << cols << "x" << rows;
    }
}

// One seed, one position, whatever the machine: the engine's numbers are the standard's, and
// the positions of two seeds are those worked out once. Other seeds give other positions.
TEST(RandomPosition, TheSameForTheSameSeedOtherForOthers) {
    std::mt19937_64 standard;
    standard.discard(9999);
    EXPECT_EQ(standard(), 9981545732273789042ULL);

    EXPECT_EQ(RandomPosition(4, 4, 1), RandomPosition(4, 4, 1));
    EXPECT_EQ(RandomPosition(4, 4, 1),
              (std::vector<std::int32_t>{7, 14, 6, 2, 11, 3, 8, 10, 12, 15, 4, 1, 0, 5, 13, 9}));
    EXPECT_EQ(RandomPosition(3, 3, 20250611),
              (std::vector<std::int32_t>{7, 1, 8, 0, 5, 2, 3, 4, 6}));
    EXPECT_EQ(RandomPosition(5, 1, 9), (std::vector<std::int32_t>{1, 2, 3, 0, 4}));
    std::set<std::vector<std::int32_t>> distinct;
    for (std::uint64_t seed = 0; seed < 1000; ++seed) {
        distinct.insert(RandomPosition(4, 4, seed));
    }
    EXPECT_EQ(distinct.size(), 1000U);
}

} // namespace
} // namespace qx::solver
