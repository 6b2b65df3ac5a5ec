#pragma once

#include <cstdint>
#include <vector>

namespace qx::test {

using Bytes = std::vector<std::uint8_t>;

// `values` as a saved-game file of width `w`: the width byte, then each value's w low-order
// bytes, little-endian.
inline Bytes File(std::uint8_t w, const std::vector<std::int64_t>& values) {
    Bytes out{w};
    for (const std::int64_t value : values) {
        for (int i = 0; i < w; ++i) {
            out.push_back(
                static_cast<std::uint8_t>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
        }
    }
    return out;
}

} // namespace qx::test
