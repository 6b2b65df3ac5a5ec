// A board brought home line by line until what is left is small enough for another method.
#pragma once

#include "short/SubBoard.h"
#include "short/TrackedPosition.h"

#include <functional>

namespace qx::solver {

// Whether a part of `cols` x `rows` is left to another method rather than taken apart further.
using PartFinished = std::function<bool(int cols, int rows)>;

// Brings the tiles of `part` home line by line until what is left is finished by `finished`
// (or is a single cell), and returns what is left: the bottom-right part, every tile of which
// has its goal in it. Each step takes the top row when the part has at least as many rows as
// columns, else the left column, so that the part stays as square as it can. A line's tiles
// go home a few at a time, each few by the fewest moves that leave the tiles already placed
// alone (PlaceGroup); the last two of a line go home together, which finds on its own the
// detour that two tiles at the end of a line need.
SubBoard PeelLines(TrackedPosition& board, SubBoard part, const PartFinished& finished);

} // namespace qx::solver
