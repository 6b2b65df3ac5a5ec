// The nodes of a search found by a 64-bit key: an open-addressing hash table of their indexes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::solver {

// Items (the nodes of a search, kept in a vector by the caller) found by a 64-bit key: an
// open-addressing hash table of their indexes plus one, 0 in an empty slot. Kept at most half
// full.
class KeyIndex {
public:
    // The slot of `key` among `count` items, whose keys `keyOf(index)` gives: the index plus one
    // of its item, or 0 when it has none, where the caller stores the index plus one of the item
    // it adds next. The table grows here, before the item is added: the reference stays good
    // until the next call.
    template <typename KeyOf>
    std::uint32_t& Slot(std::uint64_t key, std::size_t count, const KeyOf& keyOf) {
        if (FSlots.size() < 2 * (count + 1)) {
            Rehash(std::max<std::size_t>(FirstSize, FSlots.size() * 2), count, keyOf);
        }
        const std::size_t mask = FSlots.size() - 1;
        for (std::size_t at = Mixed(key) & mask;; at = (at + 1) & mask) {
            const std::uint32_t slot = FSlots[at];
            if (slot == 0 || keyOf(slot - 1) == key) {
                return FSlots[at];
            }
        }
    }

    // Asks the memory for the first slot Slot would look at for `key`, ahead of the call:
    // the table is larger than the caches, and a search reaches several positions at once.
    void Prefetch(std::uint64_t key) const {
        if (!FSlots.empty()) {
            __builtin_prefetch(&FSlots[Mixed(key) & (FSlots.size() - 1)]);
        }
    }

private:
    static constexpr std::size_t FirstSize = std::size_t{1} << 12;

    // The bits of `key` spread over all of the word (the finaliser of SplitMix64), so that keys
    // that differ in a few bits only land far apart.
    static std::size_t Mixed(std::uint64_t key) {
        key ^= key >> 30;
        key *= 0xBF58476D1CE4E5B9ULL;
        key ^= key >> 27;
        key *= 0x94D049BB133111EBULL;
        key ^= key >> 31;
        return static_cast<std::size_t>(key);
    }

    template <typename KeyOf> void Rehash(std::size_t size, std::size_t count, const KeyOf& keyOf) {
        FSlots.assign(size, 0);
        const std::size_t mask = size - 1;
        for (std::size_t index = 0; index < count; ++index) {
            std::size_t at = Mixed(keyOf(index)) & mask;
            while (FSlots[at] != 0) {
                at = (at + 1) & mask;
            }
            FSlots[at] = static_cast<std::uint32_t>(index + 1);
        }
    }

    std::vector<std::uint32_t> FSlots;
};

} // namespace qx::solver
