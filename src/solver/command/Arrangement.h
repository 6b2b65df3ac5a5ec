#pragma once

#include "SavedGame.h"

#include <string>

namespace qx::solver {

// What keeps the cells of `game` from being one empty cell and the tiles 1 to n - 1, as a
// sentence in Russian; empty when they are. The game itself loads such boards as they are.
std::string ArrangementProblems(const SavedGame& game);

} // namespace qx::solver
