#pragma once

#include <cstdint>
#include <vector>

namespace qx::solver {

// What a solver gives for a board.
struct Answer {
    std::vector<int> Tiles; // the tiles to press, in order
    bool Shortest = true;   // proven shortest
    int LowerBound = 0;     // when not: no solution is shorter than this (0: nothing known)
    std::uint64_t Nodes = 0;
};

} // namespace qx::solver
