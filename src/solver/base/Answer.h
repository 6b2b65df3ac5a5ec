// What a solver gives for a board: the tiles to press, and how short they are known to be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::solver {

struct Answer {
    std::vector<int> Tiles; // the tiles to press, in order
    // No solution is shorter than this: for an answer proven shortest, its own length; 0 when
    // nothing is known.
    int LowerBound = 0;
    std::uint64_t Nodes = 0; // positions expanded to find it

    // Whether no solution is shorter: the length reaches the bound that was proven.
    bool Shortest() const { return Tiles.size() <= static_cast<std::size_t>(LowerBound); }
};

} // namespace qx::solver
