#include "short/PathShortening.h"

#include <algorithm>

namespace qx::solver {

std::vector<int> ShortenPath(const Position& start, std::vector<int> tiles,
                             const ShorteningLimits& limits, std::uint64_t& nodes) {
    if (limits.Window < 2) {
        return tiles;
    }
    const auto window = static_cast<std::size_t>(limits.Window);
    const std::size_t step = std::max<std::size_t>(1, window / 2);
    std::vector<Position> positions = PositionsAlong(start, tiles);
    std::size_t from = 0;
    while (from + 2 < positions.size() && !limits.Stop.ShouldStop()) {
        const std::size_t to = std::min(positions.size() - 1, from + window);
        const WaySearchResult shorter = FindWay(positions[from], positions[to],
                                                {.Below = static_cast<int>(to - from),
                                                 .NodeLimit = limits.NodeLimit,
                                                 .Stop = limits.Stop,
                                                 .Observer = {}});
        nodes += shorter.Nodes;
        if (shorter.Outcome != SearchOutcome::Found) {
            from += step;
            continue;
        }
        const auto first = tiles.begin() + static_cast<std::ptrdiff_t>(from);
        tiles.erase(first, tiles.begin() + static_cast<std::ptrdiff_t>(to));
        tiles.insert(tiles.begin() + static_cast<std::ptrdiff_t>(from), shorter.Tiles.begin(),
                     shorter.Tiles.end());
        positions = PositionsAlong(start, tiles);
        // The piece just shortened may now reach further back: look again a little earlier.
        from = from > step ? from - step : 0;
    }
    return tiles;
}

} // namespace qx::solver
