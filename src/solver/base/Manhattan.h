// The Manhattan distance between two cells of a board.
#pragma once

#include <cstdlib>

namespace qx::solver {

// The moves a tile takes between cells `cellA` and `cellB` of a board `cols` cells wide, with
// nothing in its way: the rows between them and the columns between them.
inline int ManhattanDistance(int cellA, int cellB, int cols) {
    return std::abs(cellA / cols - cellB / cols) + std::abs(cellA % cols - cellB % cols);
}

} // namespace qx::solver
