// The optimal search: iterative deepening A*, each iteration shared among the workers.
#pragma once

#include "base/SearchOutcome.h"
#include "base/SearchStatus.h"
#include "base/Shape.h"
#include "base/StopToken.h"
#include "search/Heuristic.h"
#include "search/MovePruning.h"

#include <cstdint>
#include <vector>

namespace qx::solver {

class WorkerPool;

struct Solution {
    // Found, or GaveUp (with no tiles) at the node limit or when the stop token said stop.
    SearchOutcome Outcome = SearchOutcome::Found;
    std::vector<std::uint8_t> Tiles; // the tiles to press, in order
    std::uint64_t Nodes = 0;         // positions expanded, over all iterations
    int StartEstimate = 0;           // the heuristic's value for the starting position
};

struct SearchSettings {
    // The workers that share each iteration of the search; alone when null. The solution does
    // not depend on the number of workers.
    WorkerPool* Pool = nullptr;
    // Called at the start of each iteration and every few million nodes, one call at a time.
    SearchObserver Observer;
    // The search gives up, with no tiles, once it has expanded about this many nodes; 0: never.
    std::uint64_t NodeLimit = 0;
    // It gives up too once this says stop; it counts its nodes into the token's budget.
    StopToken Stop = {};
    // The moves it leaves out: those this automaton rejects, which reach a position that a
    // shorter or earlier way reaches too; only the move straight back when null. Either way the
    // solution is the same; the automaton makes the search expand fewer nodes
    // (bench/move_pruning_figures.md).
    const MovePruning* Pruning = &MovePruning::Standard();
};

// A shortest way to the goal, by iterative deepening A* guided by `heuristic`. `cells` must
// hold one empty cell and the tiles 1 to n - 1 in a solvable arrangement. Of the shortest
// ways, the first in the order in which the search tries the moves.
Solution SolveOptimally(const Heuristic& heuristic, const Cells& cells,
                        const SearchSettings& settings = {});

} // namespace qx::solver
