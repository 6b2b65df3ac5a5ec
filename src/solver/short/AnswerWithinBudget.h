// The answer for a board over 16 cells: shortest when found in time, else a short one.
#pragma once

#include "base/Answer.h"
#include "search/SolveContext.h"

#include <cstdint>
#include <span>

namespace qx::solver {

// The answer for a solvable board of up to 10 x 10 cells (see ShortestAnswer for what the caller
// has checked), found within `budget`, a stop token with the deadline or the work limit of the
// answer, shared out among the steps. First a search for a shortest solution, guided by the
// Manhattan distance and linear conflicts; when it finishes in its share of the budget, the
// answer is proven shortest. Else a way put together in stages (StagedWay), shortened piece by
// piece while the budget lasts, with the least number of moves the search proved a solution
// needs. The way in stages is completed whatever the budget says.
Answer AnswerWithinBudget(int cols, int rows, std::span<const std::int32_t> cells,
                          const SolveContext& context, const StopToken& budget);

} // namespace qx::solver
