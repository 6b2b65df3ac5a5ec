// How much a board over 16 cells may be worked on before it is answered: a time or a work limit.
#pragma once

#include <chrono>
#include <cstdint>

namespace qx::solver {

// About a second: a search for a shortest answer that needs no tables finishes within it for
// most positions a few dozen moves from the goal (bench/short_figures.md).
inline constexpr std::chrono::milliseconds DefaultAnswerTime{1000};

// SolveBoard turns the budget, once, into the stop token that the short answer's searches share
// out; the way put together in stages is completed whatever it says.
struct SolveBudget {
    std::chrono::milliseconds Time = DefaultAnswerTime; // counted from the start of the board
    std::uint64_t Work = 0; // when not 0, positions expanded, in place of the time
};

} // namespace qx::solver
