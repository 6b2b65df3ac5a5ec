// The frame of a best-first search: the positions reached and those waiting, by priority.
#pragma once

#include "search/BucketQueue.h"
#include "search/ReachedPositions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace qx::solver {

// A `Node` has at least Key, a 64-bit word that names its position, Moves, the fewest moves it
// has been reached in so far, and Parent, the index of the node it was reached from by them
// (NoParent for the start). A node's index here names it.
template <typename Node> class BestFirstEngine {
public:
    static constexpr std::uint32_t NoParent = std::numeric_limits<std::uint32_t>::max();

    // Notes `node`, and queues it at `priority` when its position is new or reached in fewer
    // moves than before.
    void Reach(const Node& node, std::size_t priority) {
        if (const std::optional<std::uint32_t> index = FReached.Reach(node)) {
            FOpen.Push(*index, priority);
        }
    }

    // Asks the memory ahead for what Reach of a node of `key` reads first.
    void Prefetch(std::uint64_t key) const { FReached.Prefetch(key); }

    // The index of the next node to expand, the lowest priority first; nothing when none waits.
    // `priorityOf(node)` gives the priority a node has now: an entry queued before its node was
    // reached in fewer moves waits in a higher bucket still, and is passed over.
    template <typename PriorityOf> std::optional<std::uint32_t> Next(const PriorityOf& priorityOf) {
        while (const std::optional<BucketQueue::Entry> next = FOpen.Pop()) {
            if (priorityOf(FReached[next->Item]) == next->Priority) {
                return next->Item;
            }
        }
        return std::nullopt;
    }

    const Node& operator[](std::uint32_t index) const { return FReached[index]; }

    // The indexes of the nodes from the start to node `index`, the start first, into `chain`.
    void ChainTo(std::uint32_t index, std::vector<std::uint32_t>& chain) const {
        chain.clear();
        for (std::uint32_t at = index; at != NoParent; at = FReached[at].Parent) {
            chain.push_back(at);
        }
        std::reverse(chain.begin(), chain.end());
    }

private:
    ReachedPositions<Node> FReached;
    BucketQueue FOpen;
};

} // namespace qx::solver
