// What keeps the cells of a board from being one empty cell and the tiles 1 to n - 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qx::solver {

// The faults of an arrangement, each counted, with its first example.
struct ArrangementFaults {
    std::uint64_t Cells = 0;   // of the board
    std::uint64_t Empties = 0; // cells holding 0
    std::uint64_t OutOfRange = 0;
    std::size_t FirstOutOfRange = 0; // the cell, row by row, of the first value out of range
    std::int64_t FirstOutOfRangeValue = 0;
    std::uint64_t Repeated = 0; // tiles more than once: how many times over
    std::int64_t FirstRepeated = 0;
    std::uint64_t Missing = 0;
    std::int64_t FirstMissing = 0;

    bool Any() const { return Empties != 1 || OutOfRange != 0 || Repeated != 0 || Missing != 0; }
};

// The faults of `cells`, row by row: a board of any size the game loads, hundreds of millions of
// cells included.
ArrangementFaults CheckArrangement(std::span<const std::int32_t> cells);

} // namespace qx::solver
