// An additive pattern table: the moves its tiles need beyond their Manhattan distance.
#pragma once

#include "base/Shape.h"
#include "tables/PackedEntries.h"
#include "tables/PlacementIndex.h"
#include "tables/TableBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace qx::solver {

// An additive pattern table: for every placement of its tiles (numbered by PlacementIndex),
// the least number of moves of these tiles (moves of other tiles are free) that brings them
// home with the empty cell in its goal cell, kept as an entry of PackedEntries.h: half the
// moves beyond the tiles' Manhattan distance, which the search adds back. An entry takes three
// bits when every entry of the table fits them, four otherwise.
class PatternTable {
public:
    static constexpr int MaxEntry = LargestEntry(4);

    PatternTable() = default;
    PatternTable(const Shape& shape, std::vector<std::uint8_t> tiles, int entryBits,
                 TableBytes packed);

    const Shape& BoardShape() const { return FShape; }
    std::span<const std::uint8_t> Tiles() const { return FTiles; }
    std::uint64_t EntryCount() const { return FEntries; }
    std::span<const std::uint8_t> Packed() const { return FPacked; }

    int EntryBits() const { return static_cast<int>(FBits); }

    // Half the moves beyond the Manhattan distance for the placement at `index`.
    int Entry(std::uint32_t index) const { return ReadEntry(FPacked.data(), FBits, index); }

    // Asks the memory for the entry at `index` ahead of reading it.
    void Prefetch(std::uint32_t index) const { PrefetchEntry(FPacked.data(), FBits, index); }

    // The packed size in bytes of a table for `tileCount` tiles on `shape` with entries of
    // `entryBits` bits.
    static std::size_t PackedSize(const Shape& shape, int tileCount, int entryBits);

private:
    Shape FShape{1, 1};
    std::vector<std::uint8_t> FTiles;
    std::uint64_t FEntries = 0;
    unsigned FBits = 4;
    TableBytes FPacked;
};

// A table handed to a search: it stays alive while any holder of the lease keeps it.
using TableLease = std::shared_ptr<const PatternTable>;

} // namespace qx::solver
