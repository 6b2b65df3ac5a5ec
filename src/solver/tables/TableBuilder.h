// A pattern table built by a breadth-first search from the goal, shared among the workers.
#pragma once

#include "base/Shape.h"
#include "base/StopToken.h"
#include "tables/PatternTable.h"

#include <cstdint>
#include <functional>
#include <span>

namespace qx::solver {

class WorkerPool;

// Called now and then during a build with the share of the placements reached so far, from
// one thread at a time.
using BuildProgress = std::function<void(double share)>;

// A breadth-first search from the goal over the placements of `tiles` together with the empty
// cell, in which only moves of these tiles count. The empty cell moves freely over the cells
// no pattern tile holds, so of its position only the connected part of those cells matters.
// Each layer of the search is shared among the workers of `pool`, when one is given; once `stop`
// says stop, the build ends with StopToken::Stopped.
PatternTable BuildPatternTable(const Shape& shape, std::span<const std::uint8_t> tiles,
                               const BuildProgress& progress = {}, WorkerPool* pool = nullptr,
                               const StopToken& stop = {});

} // namespace qx::solver
