// How the placements of a table's tiles are numbered, and how a move changes the number.
#pragma once

#include "base/Shape.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace qx::solver {

// How the placements of a table's tiles are numbered: the builder writes each entry at its
// placement's index and the searches read it there. The table files hold the entries in this
// order, so a change to any formula here, or to those of PackedEntries.h, changes what a file
// means and must bump TableFileVersion (storage/TableFile.h).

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

// The value of one in each digit of PlacementIndex for `count` tiles on `cellCount` cells: the
// product of the bases of the digits after it.
using DigitWeights = std::array<std::uint32_t, MaxCells>;
inline DigitWeights DigitWeightsOf(int count, int cellCount) {
    DigitWeights weights{};
    weights[static_cast<std::size_t>(count - 1)] = 1;
    for (int i = count - 2; i >= 0; --i) {
        weights[static_cast<std::size_t>(i)] = weights[static_cast<std::size_t>(i) + 1] *
                                               static_cast<std::uint32_t>(cellCount - i - 1);
    }
    return weights;
}

// The cells strictly between two cells, in cell order.
inline CellMask CellsBetween(int cell, int other) {
    const auto low = static_cast<unsigned>(std::min(cell, other));
    const auto high = static_cast<unsigned>(std::max(cell, other));
    return high > low ? (CellMask{1} << high) - (CellMask{2} << low) : 0;
}

// The index of a placement once the tile of slot `slot` has moved from cell `from` to another
// cell `to`, from the placement's index `index`. Only the digits of that slot and of the later
// slots that stand between its two cells change: the moved slot's digit by the cells between
// that are not taken by an earlier slot, and each of those later slots' by one. A step along a
// row, or one past no other tile, changes one digit. `between` holds the cells of the
// placement's tiles that lie between the two (CellsBetween), `slotOn[c]` the slot of the tile
// on cell c (read on those cells only). `slotWeight` is weights[slot], which the search keeps
// at hand: read through `weights` there, it costs the search measurably more
// (bench/solver_figures.md).
inline std::uint32_t ShiftedIndex(std::uint32_t index, int slot, std::uint32_t slotWeight, int from,
                                  int to, CellMask between, const std::uint8_t* slotOn,
                                  const DigitWeights& weights) {
    const std::int64_t weight = slotWeight;
    const std::int64_t step = to > from ? 1 : -1;
    auto shifted = static_cast<std::int64_t>(index) + (to - from) * weight;
    for (; between != 0; between &= between - 1) {
        const int other = slotOn[std::countr_zero(between)];
        shifted += step * (other < slot ? -weight
                                        : std::int64_t{weights[static_cast<std::size_t>(other)]});
    }
    return static_cast<std::uint32_t>(shifted);
}

} // namespace qx::solver
