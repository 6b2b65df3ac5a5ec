#include "short/PathShortening.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace qx::solver {

namespace {

// Iterative deepening A* between two positions, guided by the tiles' distances from their
// cells in the target; it looks for ways shorter than a given length only.
class PieceSearcher {
public:
    PieceSearcher(const Shape& shape, const Cells& from, const Cells& to, std::uint64_t maxNodes)
        : FShape(shape), FTileAt(from), FMaxNodes(maxNodes) {
        for (int cell = 0; cell < shape.CellCount(); ++cell) {
            FTarget[to[static_cast<std::size_t>(cell)]] = static_cast<std::uint8_t>(cell);
            FCellOf[from[static_cast<std::size_t>(cell)]] = static_cast<std::uint8_t>(cell);
        }
    }

    // A way of fewer than `length` moves, or none.
    std::vector<int> Shorter(int length) {
        int estimate = 0;
        for (int tile = 1; tile < FShape.CellCount(); ++tile) {
            estimate += Distance(tile, FCellOf[static_cast<std::size_t>(tile)]);
        }
        if (estimate == 0 && FCellOf[0] == FTarget[0]) {
            return {};
        }
        for (FBound = estimate; FBound < length; FBound = FNextBound) {
            FNextBound = std::numeric_limits<int>::max();
            if (Descend(0, estimate, -1)) {
                return FPath;
            }
            if (FNodes > FMaxNodes) {
                break;
            }
        }
        FPath.clear();
        FPath.push_back(-1); // none found
        return FPath;
    }

    std::uint64_t Nodes() const { return FNodes; }

private:
    int Distance(int tile, int cell) const {
        return FShape.Distance(cell, FTarget[static_cast<std::size_t>(tile)]);
    }

    bool Descend(int moves, int estimate, int cameFrom) {
        if (++FNodes > FMaxNodes) {
            return false;
        }
        const int empty = FCellOf[0];
        if (estimate == 0 && empty == FTarget[0]) {
            return true;
        }
        CellMask around = FShape.Neighbours(empty);
        if (cameFrom >= 0) {
            around &= ~(CellMask{1} << cameFrom);
        }
        for (; around != 0; around &= around - 1) {
            const int from = std::countr_zero(around);
            const int tile = FTileAt[static_cast<std::size_t>(from)];
            const int next = estimate - Distance(tile, from) + Distance(tile, empty);
            // The empty cell's own distance to its target is a bound as well: it moves one
            // cell a move.
            const int total = moves + 1 + std::max(next, FShape.Distance(from, FTarget[0]));
            if (total > FBound) {
                FNextBound = std::min(FNextBound, total);
                continue;
            }
            FTileAt[static_cast<std::size_t>(empty)] = static_cast<std::uint8_t>(tile);
            FTileAt[static_cast<std::size_t>(from)] = 0;
            FCellOf[static_cast<std::size_t>(tile)] = static_cast<std::uint8_t>(empty);
            FCellOf[0] = static_cast<std::uint8_t>(from);
            FPath.push_back(tile);
            if (Descend(moves + 1, next, empty)) {
                return true;
            }
            FPath.pop_back();
            FCellOf[0] = static_cast<std::uint8_t>(empty);
            FCellOf[static_cast<std::size_t>(tile)] = static_cast<std::uint8_t>(from);
            FTileAt[static_cast<std::size_t>(from)] = static_cast<std::uint8_t>(tile);
            FTileAt[static_cast<std::size_t>(empty)] = 0;
        }
        return false;
    }

    const Shape& FShape;
    Cells FTileAt;
    Cells FCellOf{};
    Cells FTarget{};
    std::uint64_t FMaxNodes;
    std::uint64_t FNodes = 0;
    int FBound = 0;
    int FNextBound = 0;
    std::vector<int> FPath;
};

// The positions along `tiles` from `cells`: positions[i] is the one after i presses.
std::vector<Cells> PositionsAlong(const Shape& shape, const Cells& cells,
                                  const std::vector<int>& tiles) {
    std::vector<Cells> positions{cells};
    Cells at = cells;
    auto empty =
        static_cast<int>(std::find(at.begin(), at.begin() + shape.CellCount(), 0) - at.begin());
    for (const int tile : tiles) {
        const auto cell = static_cast<int>(
            std::find(at.begin(), at.begin() + shape.CellCount(), tile) - at.begin());
        if (((shape.Neighbours(empty) >> cell) & 1U) == 0) {
            throw std::logic_error("press of a tile away from the empty cell");
        }
        at[static_cast<std::size_t>(empty)] = static_cast<std::uint8_t>(tile);
        at[static_cast<std::size_t>(cell)] = 0;
        empty = cell;
        positions.push_back(at);
    }
    return positions;
}

} // namespace

std::vector<int> ShortenPath(const Shape& shape, const Cells& cells, std::vector<int> tiles,
                             const ShorteningLimits& limits, std::uint64_t& nodes) {
    if (limits.Window < 2) {
        return tiles;
    }
    std::vector<Cells> positions = PositionsAlong(shape, cells, tiles);
    std::size_t start = 0;
    while (start + 2 < positions.size()) {
        const std::size_t end =
            std::min(positions.size() - 1, start + static_cast<std::size_t>(limits.Window));
        PieceSearcher searcher(shape, positions[start], positions[end], limits.MaxNodes);
        const std::vector<int> shorter = searcher.Shorter(static_cast<int>(end - start));
        nodes += searcher.Nodes();
        if (shorter.size() == 1 && shorter.front() < 0) {
            start += static_cast<std::size_t>(std::max(1, limits.Window / 2));
            continue;
        }
        tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(start),
                    tiles.begin() + static_cast<std::ptrdiff_t>(end));
        tiles.insert(tiles.begin() + static_cast<std::ptrdiff_t>(start), shorter.begin(),
                     shorter.end());
        positions = PositionsAlong(shape, cells, tiles);
        // The piece just shortened may now reach further back: look again a little earlier.
        start = start > static_cast<std::size_t>(limits.Window / 2)
                    ? start - static_cast<std::size_t>(limits.Window / 2)
                    : 0;
    }
    return tiles;
}

} // namespace qx::solver
