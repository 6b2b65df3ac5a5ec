#pragma once

#include "base/Progress.h"
#include "base/Shape.h"
#include "search/Heuristic.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace qx::solver {

class WorkerPool;

struct Solution {
    std::vector<std::uint8_t> Tiles; // the tiles to press, in order
    std::uint64_t Nodes = 0;         // positions expanded, over all iterations
    int StartEstimate = 0;           // the heuristic's value for the starting position
    bool Complete = true;            // false: the search gave up at its node limit
};

struct SearchSettings {
    // The workers that share each long iteration of the search; alone when null. The
    // solution does not depend on the number of workers.
    WorkerPool* Pool = nullptr;
    // Called at the start of each iteration and every few million nodes, one call at a time.
    SearchObserver Observer;
    // An iteration is shared among the workers once the one before it expanded this many
    // nodes. Sharing pays even on iterations of a few thousand nodes: 100 random 4 x 4
    // positions took 0.27 s on two workers sharing every iteration, 0.31 s sharing from 5000.
    std::uint64_t ShareFrom = 0;
    // The search gives up, with no tiles, once it has expanded about this many nodes; 0: never.
    std::uint64_t NodeLimit = 0;
};

// A shortest way to the goal, by iterative deepening A* guided by `heuristic`. `cells` must
// hold one empty cell and the tiles 1 to n - 1 in a solvable arrangement. Of the shortest
// ways, the first in the order in which the search tries the moves.
Solution SolveOptimally(const Heuristic& heuristic, const Cells& cells,
                        const SearchSettings& settings = {});

} // namespace qx::solver
