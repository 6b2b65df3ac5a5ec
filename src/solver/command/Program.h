// The name and the exit statuses of qx-solve.
#pragma once

namespace qx::solver {

// The name that begins every message of qx-solve.
inline constexpr const char* ProgramName = "qx-solve";

// Exit statuses of qx-solve. The failures of several files add up bit by bit.
enum SolveStatus : int {
    StatusSolved = 0,
    StatusCannotOpen = 1,
    StatusDamaged = 2,
    StatusNotABoard = 4,
    StatusUnsolvable = 8,
    StatusTooLarge = 16,
    StatusInternal = 32, // out of memory, the results could not be written, or another failure
    StatusUsage = 64,    // a bad option or no file: nothing was solved
};

} // namespace qx::solver
