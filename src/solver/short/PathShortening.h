// A way made shorter piece by piece, each piece replaced by a shorter way between its ends.
#pragma once

#include "base/StopToken.h"
#include "search/Position.h"
#include "search/WaySearch.h"

#include <cstdint>
#include <vector>

namespace qx::solver {

struct ShorteningLimits {
    int Window = 0;              // the most moves of a piece looked at
    std::uint64_t NodeLimit = 0; // positions expanded per piece before it is left as it is
    StopToken Stop = {};         // no more pieces once this says stop
};

// `tiles`, a way from `start`, with pieces of it replaced by shorter ways between the same two
// positions where FindWay, bounded by `limits`, finds one. A way built in stages wastes moves
// where one stage ends and the next begins, which no stage can see.
std::vector<int> ShortenPath(const Position& start, std::vector<int> tiles,
                             const ShorteningLimits& limits, std::uint64_t& nodes);

} // namespace qx::solver
