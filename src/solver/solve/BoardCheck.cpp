#include "solve/BoardCheck.h"

#include <vector>

namespace qx::solver {

ArrangementFaults CheckArrangement(std::span<const std::int32_t> cells) {
    ArrangementFaults faults;
    faults.Cells = cells.size();
    const auto tiles = static_cast<std::int64_t>(cells.size()) - 1;
    // Bits rather than counters: a board can have hundreds of millions of cells.
    std::vector<bool> seen(cells.size(), false);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::int64_t value = cells[i];
        if (value == 0) {
            ++faults.Empties;
        } else if (value < 0 || value > tiles) {
            if (faults.OutOfRange++ == 0) {
                faults.FirstOutOfRange = i;
                faults.FirstOutOfRangeValue = value;
            }
        } else if (seen[static_cast<std::size_t>(value)]) {
            if (faults.Repeated++ == 0) {
                faults.FirstRepeated = value;
            }
        } else {
            seen[static_cast<std::size_t>(value)] = true;
        }
    }
    for (std::int64_t tile = 1; tile <= tiles; ++tile) {
        if (!seen[static_cast<std::size_t>(tile)] && faults.Missing++ == 0) {
            faults.FirstMissing = tile;
        }
    }
    return faults;
}

} // namespace qx::solver
