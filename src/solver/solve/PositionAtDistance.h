// Positions a given number of moves from the goal, on the boards answered shortest.
#pragma once

#include "search/SolveContext.h"

#include <cstdint>
#include <random>
#include <vector>

namespace qx::solver {

struct DistantPosition {
    enum class Outcome {
        Found,    // Cells holds the position
        TooFar,   // no position of the board is that far: Farthest is the farthest there is
        NotFound, // the walk met no such position among the Solved positions it solved
    };
    Outcome Result = Outcome::Found;
    std::vector<std::int32_t> Cells; // row by row, 0 the empty cell
    int Farthest = 0;
    int Solved = 0;
};

// A position of `cols` x `rows` (at most 16 cells, each side at most 10) whose shortest
// solution has exactly `distance` moves, drawn with `engine`: the same engine's state gives the
// same position on every machine, whatever the number of threads.
//  - A board of at most 10 cells is searched whole, breadth first from the goal: the position is
//    drawn uniformly from all those at that distance, and a distance beyond the farthest is
//    known as such.
//  - A larger one is walked, every step checked by the shortest search of SolveBoard, whose
//    lengths (never its moves, which the threads may choose differently) decide. Random
//    positions are drawn, a few at most, until one is at least that far: from it the walk goes
//    inward, a neighbour one move nearer the goal at a time (there always is one), or outward
//    from the goal when that is the shorter way. When none is, the walk goes outward from the
//    farthest of them, a neighbour one move farther at a time, going back a step whenever a
//    position has no farther neighbour, and from other random positions when it has gone back
//    to its start, until it gets there or has solved 6000 positions.
//    A distance beyond the farthest known for the board is refused.
DistantPosition PositionAtDistance(int cols, int rows, int distance, std::mt19937_64& engine,
                                   const SolveContext& context);

} // namespace qx::solver
