// --check: moves given for one position, made on it one by one, and what they come to.
#pragma once

#include "command/CommandSession.h"

namespace qx::solver {

// Reads the one position and the moves of the command line, makes the moves, and says on
// standard output whether each could be made, whether they reach the goal, and how their length
// compares with the shortest solution's: found for a board of at most 16 cells, else bounded by
// what the search for a solution proves. Returns StatusSolved when the moves reach the goal,
// StatusUnsolvable when they do not, and the status of the problem when the position has one.
int CheckMoves(const CommandSession& session);

} // namespace qx::solver
