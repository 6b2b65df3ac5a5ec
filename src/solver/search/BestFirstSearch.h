// The way between two positions of a large board by weighted A*, each position expanded once.
#pragma once

#include "search/Position.h"
#include "search/WaySearch.h"

namespace qx::solver {

// A way from `from` to `to` by weighted A* guided by the estimate of ConflictBoard, in which
// each position is expanded once for each fewer number of moves it is reached in. On large
// boards the many ways that lead to one position make a depth-first search like FindWay go over
// it again and again. Positions are told apart by a 64-bit hash, so NoWay proves nothing here:
// it only says that the search found no way shorter than `limits.Below`. `limits.NodeLimit`
// bounds the memory too: about 40 bytes a position.
WaySearchResult FindWayBestFirst(const Position& from, const Position& to,
                                 const WaySearchLimits& limits);

} // namespace qx::solver
