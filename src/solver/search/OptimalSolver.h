#pragma once

#include "base/Answer.h"
#include "search/SolveContext.h"

#include <cstdint>
#include <span>

namespace qx::solver {

// Which tables guide the search.
enum class TableChoice {
    Own,    // the board's own set (LayoutFor)
    Beside, // a smaller set, for a board solved while other tables are held (LayoutBeside)
};

// The shortest solution of `cells` (row by row) on a board of `cols` x `rows` of at most
// MaxCellsShortest cells, which the caller has checked: one empty cell and the tiles 1 to
// n - 1, in an arrangement that has a solution. A stop requested of the context's pool ends
// it with WorkerPool::Stopped.
Answer SolveShortest(int cols, int rows, std::span<const std::int32_t> cells,
                     const SolveContext& context, TableChoice choice = TableChoice::Own);

} // namespace qx::solver
