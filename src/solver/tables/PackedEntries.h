// What a pattern table's entries mean and how they are packed into bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::solver {

// What a table's entries mean and how they are packed. The builder writes them with these
// formulas and the searches read them with them; the table files hold the packed bytes, so a
// change to any of them, or to those of PlacementIndex.h, changes what a file means and must
// bump TableFileVersion (storage/TableFile.h).
//
// An entry is half the moves of the table's tiles beyond their Manhattan distance: every move
// of a tile changes its distance by one, so the excess is even. Entries take three or four
// bits; entry i starts at bit i * bits of the packed bytes, the lowest bit of a byte first,
// and one byte more follows the last entry so that any entry can be read with two bytes.

// The largest entry that `bits` bits hold.
inline constexpr int LargestEntry(int bits) {
    return (1 << bits) - 1;
}

// The bytes of `entries` entries of `bits` bits each, with the byte that follows them.
inline constexpr std::size_t PackedBytes(std::uint64_t entries, int bits) {
    return static_cast<std::size_t>((entries * static_cast<std::uint64_t>(bits) + 7) / 8 + 1);
}

// The entry at `index` of entries of `bits` bits packed in `packed`.
inline int ReadEntry(const std::uint8_t* packed, unsigned bits, std::uint32_t index) {
    const std::uint64_t bit = std::uint64_t{index} * bits;
    const std::uint8_t* at = packed + (bit >> 3);
    const unsigned pair = at[0] | (unsigned{at[1]} << 8);
    return static_cast<int>((pair >> (bit & 7U)) & ((1U << bits) - 1));
}

// Asks the memory for the entry at `index` ahead of reading it.
inline void PrefetchEntry(const std::uint8_t* packed, unsigned bits, std::uint32_t index) {
    __builtin_prefetch(packed + ((std::uint64_t{index} * bits) >> 3));
}

// Writes `entry` (at most LargestEntry(bits)) at `index` into bytes where it is still zero.
inline void WriteEntry(std::uint8_t* packed, unsigned bits, std::uint32_t index, unsigned entry) {
    const std::uint64_t bit = std::uint64_t{index} * bits;
    std::uint8_t* at = packed + (bit >> 3);
    at[0] = static_cast<std::uint8_t>(at[0] | (entry << (bit & 7U)));
    if ((bit & 7U) + bits > 8) {
        at[1] = static_cast<std::uint8_t>(at[1] | (entry >> (8 - (bit & 7U))));
    }
}

// The entry for tiles that took `moves` moves, `manhattan` of them their Manhattan distance.
inline int EntryFor(int moves, int manhattan) {
    return (moves - manhattan) / 2;
}

// The lower bound on the moves of a position whose tiles' Manhattan distance is `manhattan`,
// from `entries`, a sum of entries of tables with no tile in common.
inline int EstimateFrom(int manhattan, int entries) {
    return manhattan + 2 * entries;
}

} // namespace qx::solver
