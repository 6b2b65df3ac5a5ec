// When work must be over: a time of the steady clock.
#pragma once

#include <chrono>

namespace qx::solver {

using Deadline = std::chrono::steady_clock::time_point;
inline constexpr Deadline NoDeadline = Deadline::max();

} // namespace qx::solver
