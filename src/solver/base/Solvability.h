// Whether an arrangement of any board size can reach the goal.
#pragma once

#include <cstdint>
#include <span>

namespace qx::solver {

// Whether `cells` (row by row, one empty cell and the tiles 1 to n - 1, any board size) can be
// brought to the goal: tiles in order row by row, the empty cell bottom right.
bool IsSolvable(int cols, int rows, std::span<const std::int32_t> cells);

} // namespace qx::solver
