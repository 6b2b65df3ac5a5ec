#pragma once

#include "base/Answer.h"
#include "search/SolveContext.h"

#include <cstdint>
#include <span>

namespace qx::solver {

// A short solution, not proven shortest, for a solvable board of up to 10 x 10 cells (see
// SolveShortest for what the caller has checked). Lines are brought home one by one until what is
// left is a board the optimal search answers, or a 5 x 5 one; of a 5 x 5 one the first row
// and column go home by a search for the fewest moves, and the optimal search solves the 4 x 4
// board left. Of the ways to place that frame, the one whose 4 x 4 board is solved in the
// fewest moves wins.
Answer SolveShort(int cols, int rows, std::span<const std::int32_t> cells,
                  const SolveContext& context);

} // namespace qx::solver
