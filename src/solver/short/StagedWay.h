// A way to the goal of a large board put together in stages, always found.
#pragma once

#include "base/StopToken.h"
#include "search/Position.h"
#include "search/SolveContext.h"

#include <cstdint>
#include <vector>

namespace qx::solver {

// A way to the goal from `start`, put together in stages: lines are brought home one by one
// until what is left is a board the optimal search answers, or a 5 x 5 one; a 5 x 5 one is
// solved by SolveFrameBoard, or, when that finds no frame placement before `until` says stop,
// peeled on. Always a way, however little time or work is left.
std::vector<int> StagedWay(const Position& start, const SolveContext& context,
                           const StopToken& until, std::uint64_t& nodes);

} // namespace qx::solver
