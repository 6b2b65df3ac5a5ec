#include "tables/PlacementIndex.h"

namespace qx::solver {

std::uint64_t PlacementCount(int cells, int tiles) {
    std::uint64_t count = 1;
    for (int i = 0; i < tiles; ++i) {
        count *= static_cast<std::uint64_t>(cells - i);
    }
    return count;
}

void PlacementCells(std::uint32_t index, int count, int cellCount, std::uint8_t* cellOfTile) {
    std::array<unsigned, MaxCells> digits{};
    for (int i = count - 1; i >= 0; --i) {
        const auto base = static_cast<std::uint32_t>(cellCount - i);
        digits[static_cast<std::size_t>(i)] = index % base;
        index /= base;
    }
    CellMask taken = 0;
    for (int i = 0; i < count; ++i) {
        unsigned skip = digits[static_cast<std::size_t>(i)];
        int cell = 0;
        while (((taken >> cell) & 1U) != 0 || skip-- != 0) {
            ++cell;
        }
        cellOfTile[i] = static_cast<std::uint8_t>(cell);
        taken |= CellMask{1} << cell;
    }
}

} // namespace qx::solver
