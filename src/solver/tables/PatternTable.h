#pragma once

#include "base/Shape.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace qx::solver {

// The number of ways to place `tiles` distinct tiles on `cells` cells: cells! / (cells - tiles)!.
std::uint64_t PlacementCount(int cells, int tiles);

// The index of a placement among PlacementCount(cellCount, count) of them: the cell of each
// tile counted among the cells the tiles before it left free, read as a number whose digits
// have the bases cellCount, cellCount - 1, ... Dense, so the table has no holes.
inline std::uint32_t PlacementIndex(const std::uint8_t* cellOfTile, int count, int cellCount) {
    std::uint32_t index = 0;
    CellMask taken = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned cell = cellOfTile[i];
        const auto below = static_cast<unsigned>(CountCells(taken & ((CellMask{1} << cell) - 1)));
        index = index * static_cast<std::uint32_t>(cellCount - i) + (cell - below);
        taken |= CellMask{1} << cell;
    }
    return index;
}

// The cells of the tiles of placement `index`; the inverse of PlacementIndex.
void PlacementCells(std::uint32_t index, int count, int cellCount, std::uint8_t* cellOfTile);

// The bytes of a table, zeroed at first, placed so that the system can back them with large
// pages: the search reads them at random, and with small pages most reads would also walk the
// page tables.
class TableBytes {
public:
    TableBytes() = default;
    explicit TableBytes(std::size_t size);

    std::size_t size() const { return FSize; }
    std::uint8_t* data() { return FData.get(); }
    const std::uint8_t* data() const { return FData.get(); }
    std::uint8_t& operator[](std::size_t at) { return data()[at]; }
    std::uint8_t operator[](std::size_t at) const { return data()[at]; }
    operator std::span<const std::uint8_t>() const { return {FData.get(), FSize}; }

private:
    struct Release {
        void operator()(std::uint8_t* bytes) const;
    };
    std::unique_ptr<std::uint8_t, Release> FData; // the first of FSize bytes
    std::size_t FSize = 0;
};

// An additive pattern table: for every placement of its tiles, the least number of moves of
// these tiles (moves of other tiles are free) that brings them home with the empty cell in
// its goal cell. Every such move also changes the tile's Manhattan distance by one, so the
// count minus the tiles' Manhattan distance is even; half of it is kept, and the Manhattan
// distance is added back by the search. An entry takes three bits when every entry of the
// table fits them, four otherwise; entry i starts at bit 3i or 4i of the packed bytes, the
// lowest bit of a byte first, and one byte more follows the last entry so that any entry can
// be read with two bytes.
class PatternTable {
public:
    static constexpr int MaxEntry = 15;

    PatternTable() = default;
    PatternTable(const Shape& shape, std::vector<std::uint8_t> tiles, int entryBits,
                 TableBytes packed);

    const Shape& BoardShape() const { return FShape; }
    std::span<const std::uint8_t> Tiles() const { return FTiles; }
    std::uint64_t EntryCount() const { return FEntries; }
    std::span<const std::uint8_t> Packed() const { return FPacked; }

    int EntryBits() const { return static_cast<int>(FBits); }

    // Half the moves beyond the Manhattan distance for the placement at `index`.
    int Entry(std::uint32_t index) const {
        const std::uint64_t bit = std::uint64_t{index} * FBits;
        const std::uint8_t* at = FPacked.data() + (bit >> 3);
        const unsigned pair = at[0] | (unsigned{at[1]} << 8);
        return static_cast<int>((pair >> (bit & 7U)) & FMask);
    }

    // Asks the memory for the entry at `index` ahead of reading it.
    void Prefetch(std::uint32_t index) const {
        __builtin_prefetch(FPacked.data() + ((std::uint64_t{index} * FBits) >> 3));
    }

    // The packed size in bytes of a table for `tileCount` tiles on `shape` with entries of
    // `entryBits` bits.
    static std::size_t PackedSize(const Shape& shape, int tileCount, int entryBits);

private:
    Shape FShape{1, 1};
    std::vector<std::uint8_t> FTiles;
    std::uint64_t FEntries = 0;
    unsigned FBits = 4;
    unsigned FMask = 0xF;
    TableBytes FPacked;
};

// A table handed to a search: it stays alive while any holder of the lease keeps it.
using TableLease = std::shared_ptr<const PatternTable>;

class WorkerPool;

// Called now and then during a build with the share of the placements reached so far, from
// one thread at a time.
using BuildProgress = std::function<void(double share)>;

// A breadth-first search from the goal over the placements of `tiles` together with the empty
// cell, in which only moves of these tiles count. The empty cell moves freely over the cells
// no pattern tile holds, so of its position only the connected part of those cells matters.
// Each layer of the search is shared among the workers of `pool`, when one is given.
PatternTable BuildPatternTable(const Shape& shape, std::span<const std::uint8_t> tiles,
                               const BuildProgress& progress = {}, WorkerPool* pool = nullptr);

} // namespace qx::solver
