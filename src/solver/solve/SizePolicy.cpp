/*
 * Tests the cell count before the sides, so a board with few enough cells is answered shortest
 * however long its side.
 */
#include "solve/SizePolicy.h"

#include "base/BoardSizes.h"

#include <cstdint>

namespace qx::solver {

Answering AnsweringFor(int cols, int rows) {
    if (cols < 1 || rows < 1) {
        return Answering::Refused;
    }
    // Widened before multiplying, so large sides cannot overflow int.
    if (static_cast<std::int64_t>(cols) * rows <= MaxCellsShortest) {
        return Answering::Shortest;
    }
    return cols <= MaxGridSide && rows <= MaxGridSide ? Answering::Short : Answering::Refused;
}

} // namespace qx::solver
