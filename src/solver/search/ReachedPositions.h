// The positions a best-first search has reached, each kept by the fewest moves.
#pragma once

#include "search/KeyIndex.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qx::solver {

// The positions a best-first search has reached, each kept once, by the fewest moves it has
// been reached in so far. A `Node` has at least Key, a 64-bit word that names its position,
// and Moves; its index here names it.
template <typename Node> class ReachedPositions {
public:
    // Notes `node`: added when its position is new, put in place of the one kept when it
    // reaches the position in fewer moves. Returns its index when so, for the caller to queue
    // it; nothing when the position was reached in as few moves before.
    std::optional<std::uint32_t> Reach(const Node& node) {
        std::uint32_t& slot = FIndex.Slot(node.Key, FNodes.size(),
                                          [this](std::size_t index) { return FNodes[index].Key; });
        if (slot != 0) {
            Node& known = FNodes[slot - 1];
            if (known.Moves <= node.Moves) {
                return std::nullopt;
            }
            known = node;
            return slot - 1;
        }
        FNodes.push_back(node);
        slot = static_cast<std::uint32_t>(FNodes.size());
        return slot - 1;
    }

    // KeyIndex::Prefetch, for a node about to be reached.
    void Prefetch(std::uint64_t key) const { FIndex.Prefetch(key); }

    const Node& operator[](std::uint32_t index) const { return FNodes[index]; }

private:
    std::vector<Node> FNodes;
    KeyIndex FIndex;
};

} // namespace qx::solver
