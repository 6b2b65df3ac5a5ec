#include "SolverTestSupport.h"

#include <gtest/gtest.h>

namespace qx::solver {
namespace {

// Fills the shared table folder with the tables of the boards of 13 to 16 cells, which take a
// minute or two to build, and the quicker ones of 4 x 4; CTest runs it once before the other
// solver tests.
TEST(SharedTables, Build) {
    for (const auto& [cols, rows] : {std::pair{4, 4}, {5, 3}, {7, 2}, {8, 2}}) {
        const Shape shape(cols, rows);
        EXPECT_EQ(test::SharedHeuristic(shape).Tables().size(),
                  OwnTables(shape).Layout.Patterns.size());
        if (const auto quick = QuickTables(shape)) {
            EXPECT_EQ(test::SharedHeuristic(*quick).Tables().size(), quick->Layout.Patterns.size());
        }
    }
}

} // namespace
} // namespace qx::solver
