// How much a board over 16 cells may be worked on before it is answered: a work or a time limit.
#pragma once

#include <chrono>
#include <cstdint>

namespace qx::solver {

// The work a board over 16 cells gets unless a time is asked for: on the machine it was measured
// on, whole runs of about 0.6 s on 5 x 5 boards and a second on 10 x 10 ones, at the length of
// the answers that a second's time gave (bench/short_figures.md). A search for a shortest answer
// that needs no tables finishes within it for most positions a few dozen moves from the goal.
// Counted in work rather than time, the answer and its bound are the same on every run,
// whatever the machine's load or the number of its processors.
inline constexpr std::uint64_t DefaultAnswerWork = 7'000'000;

// A time limit of about the same.
inline constexpr std::chrono::milliseconds DefaultAnswerTime{1000};

// SolveBoard turns the budget, once, into the stop token that the short answer's searches share
// out; the way put together in stages is completed whatever it says.
struct SolveBudget {
    std::chrono::milliseconds Time = DefaultAnswerTime; // with no Work: from the board's start
    // When not 0, the work (WorkBudget), in place of the time.
    std::uint64_t Work = DefaultAnswerWork;
};

// A budget of the time `limit` alone: its answers may differ from run to run.
inline SolveBudget TimeBudget(std::chrono::milliseconds limit) {
    return {limit, 0};
}

} // namespace qx::solver
