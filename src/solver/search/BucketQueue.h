// The nodes of a best-first search waiting to be expanded, by a small whole priority.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qx::solver {

// The items (indexes of a search's nodes) waiting to be expanded, by a small whole priority,
// the lowest first and of those the last pushed. An item pushed again with another priority
// waits in both buckets; the caller knows its latest priority and skips the others.
class BucketQueue {
public:
    struct Entry {
        std::uint32_t Item = 0;
        std::size_t Priority = 0;
    };

    void Push(std::uint32_t item, std::size_t priority) {
        if (FBuckets.size() <= priority) {
            FBuckets.resize(priority + 1);
        }
        FBuckets[priority].push_back(item);
        FLowest = std::min(FLowest, priority);
    }

    // The next item, or nothing when none waits.
    std::optional<Entry> Pop() {
        while (FLowest < FBuckets.size() && FBuckets[FLowest].empty()) {
            ++FLowest;
        }
        if (FLowest == FBuckets.size()) {
            return std::nullopt;
        }
        const std::uint32_t item = FBuckets[FLowest].back();
        FBuckets[FLowest].pop_back();
        return Entry{item, FLowest};
    }

private:
    std::vector<std::vector<std::uint32_t>> FBuckets;
    std::size_t FLowest = 0; // no item waits in a bucket below this one
};

} // namespace qx::solver
