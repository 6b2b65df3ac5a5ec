// A way between two positions of one board by iterative deepening A*, without tables.
#pragma once

#include "base/SearchOutcome.h"
#include "base/SearchStatus.h"
#include "base/StopToken.h"
#include "search/MovePruning.h"
#include "search/Position.h"

#include <cstdint>
#include <vector>

namespace qx::solver {

// How far a search for a way between two positions may go.
struct WaySearchLimits {
    // The weight of the estimate against the moves made, in tenths: 10 finds a shortest way;
    // more finds a way sooner, one at most weight times as long as the shortest.
    int WeightTenths = 10;
    // Only ways of fewer moves than this are looked for; 0: any.
    int Below = 0;
    // The search gives up once it has expanded this many positions; 0: never.
    std::uint64_t NodeLimit = 0;
    // or once this says stop; it counts its positions into the token's budget.
    StopToken Stop = {};
    // The moves FindWay leaves out: those this automaton rejects, which reach a position that
    // a shorter or earlier way reaches too; only the move straight back when null. The ways it
    // finds are as short either way. (The best-first search keeps each position once, and
    // needs none.)
    const MovePruning* Pruning = &MovePruning::Standard();
    // Told at the start of each iteration and every few million positions, with the lower
    // bound reached (weight 10 only, else 0).
    SearchObserver Observer;
};

struct WaySearchResult {
    SearchOutcome Outcome = SearchOutcome::NoWay; // NoWay: none shorter than Below
    std::vector<int> Tiles;                       // when found, the tiles to press in order
    // No way is shorter than this: where a search of weight 10 got to, else the estimate of
    // the start.
    int LowerBound = 0;
    std::uint64_t Nodes = 0; // positions expanded
};

// A way from `from` to `to`, two positions of one board, by iterative deepening A* guided by
// the estimate of ConflictBoard. Of the ways of one iteration, the first in the order tried.
WaySearchResult FindWay(const Position& from, const Position& to, const WaySearchLimits& limits);

// The estimate FindWay starts with: no way from `from` to `to` is shorter.
int ConflictEstimate(const Position& from, const Position& to);

} // namespace qx::solver
