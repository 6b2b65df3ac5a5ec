#pragma once

#include "base/Answer.h"
#include "search/SolveContext.h"

#include <cstdint>
#include <span>

namespace qx::solver {

// The answer for `cells` (row by row) on a board of `cols` x `rows`, which the caller has
// checked: one empty cell and the tiles 1 to n - 1, in an arrangement that has a solution, on
// a board that AnsweringFor does not refuse. The answer is shortest as AnsweringFor says.
// The observer, when given, is called now and then from the searching threads, one call at a
// time.
Answer SolveBoard(int cols, int rows, std::span<const std::int32_t> cells,
                  const SolveContext& context);

} // namespace qx::solver
