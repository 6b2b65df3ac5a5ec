#include "tables/PatternTable.h"

#include <stdexcept>
#include <utility>

namespace qx::solver {

PatternTable::PatternTable(const Shape& shape, std::vector<std::uint8_t> tiles, int entryBits,
                           TableBytes packed)
    : FShape(shape), FTiles(std::move(tiles)),
      FEntries(PlacementCount(shape.CellCount(), static_cast<int>(FTiles.size()))),
      FBits(static_cast<unsigned>(entryBits)), FPacked(std::move(packed)) {
    if (entryBits != 3 && entryBits != 4) {
        throw std::invalid_argument("pattern table entries of neither three nor four bits");
    }
    if (FPacked.size() != PackedSize(shape, static_cast<int>(FTiles.size()), entryBits)) {
        throw std::invalid_argument("pattern table of the wrong size");
    }
}

std::size_t PatternTable::PackedSize(const Shape& shape, int tileCount, int entryBits) {
    return PackedBytes(PlacementCount(shape.CellCount(), tileCount), entryBits);
}

} // namespace qx::solver
