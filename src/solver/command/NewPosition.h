// --new: a random position made and written, as a saved game or as text.
#pragma once

#include "command/CommandSession.h"

namespace qx::solver {

// Makes the position the command line asks for (its size, --seed, --distance) and writes it to
// its file ("-": standard output) as the game's Save writes a game, or with --text as a
// position written as text; then says on standard output what was written and the seed that
// makes it again. Returns the exit status.
int MakeNewPosition(const CommandSession& session);

} // namespace qx::solver
