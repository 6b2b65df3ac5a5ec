#include "base/Solvability.h"

#include <vector>

namespace qx::solver {

bool IsSolvable(int cols, int rows, std::span<const std::int32_t> cells) {
    const std::size_t count = cells.size();
    // Tile t belongs on cell t - 1, the empty cell on the last one.
    const auto home = [count](std::int32_t value) {
        return value == 0 ? count - 1 : static_cast<std::size_t>(value) - 1;
    };
    if (cols == 1 || rows == 1) {
        // On a single line the tiles can never pass each other.
        std::int32_t last = 0;
        for (const std::int32_t tile : cells) {
            if (tile != 0) {
                if (tile < last) {
                    return false;
                }
                last = tile;
            }
        }
        return true;
    }
    // Every move exchanges the empty cell with a tile and takes the empty cell one step, so
    // the parity of the arrangement (the empty cell counted as a tile) always equals the
    // parity of the empty cell's distance from its goal cell. On boards of at least two rows
    // and two columns that is the whole condition.
    std::vector<bool> seen(count, false);
    std::uint64_t transpositions = 0;
    std::size_t empty = 0;
    for (std::size_t start = 0; start < count; ++start) {
        if (cells[start] == 0) {
            empty = start;
        }
        if (seen[start]) {
            continue;
        }
        std::uint64_t length = 0;
        for (std::size_t at = start; !seen[at]; at = home(cells[at])) {
            seen[at] = true;
            ++length;
        }
        transpositions += length - 1;
    }
    const auto width = static_cast<std::size_t>(cols);
    const std::size_t distance =
        (count - 1) / width - empty / width + (count - 1) % width - empty % width;
    return transpositions % 2 == distance % 2;
}

} // namespace qx::solver
