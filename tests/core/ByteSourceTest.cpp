#include "ByteSource.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace qx {
namespace {

// A file of `size` bytes that hands out at most `chunk` bytes a read, and notes how much room
// each read was offered.
struct RecordingFile {
    std::size_t size = 0;
    std::size_t chunk = 0;
    std::size_t at = 0;
    std::vector<std::size_t> offered;

    ByteSource Source() {
        return [this](std::span<std::uint8_t> buffer) -> std::int64_t {
            offered.push_back(buffer.size());
            const std::size_t count = std::min({buffer.size(), chunk, size - at});
            for (std::size_t i = 0; i < count; ++i, ++at) {
                buffer[i] = static_cast<std::uint8_t>(at * 7);
            }
            return static_cast<std::int64_t>(count);
        };
    }
};

// The room asked for grows with the bytes that came, whatever total was announced: a forged
// size costs at most a page more than the file has, in each read and in the buffer.
TEST(AppendUpTo, RoomGrowsWithTheBytesThatCameNotWithTheTotal) {
    struct Case {
        const char* name;
        std::uint64_t total;
        std::size_t size;
        std::size_t chunk;
    };
    constexpr std::size_t Page = 4096;
    constexpr std::uint64_t Forged = std::uint64_t{1} << 40;
    const std::vector<Case> cases = {
        {"a forged total, a short file", Forged, 10, 1000},
        {"a forged total, a file of several pages in small reads", Forged, 50'000, 700},
        {"a forged total, a file of a few megabytes", Forged, 3'000'000, 1 << 20},
        {"the total is the file", 20'000, 20'000, 20'000},
        {"the total ends within the file", 5'000, 9'000, 9'000},
    };
    for (const Case& c : cases) {
        RecordingFile file;
        file.size = c.size;
        file.chunk = c.chunk;
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(AppendUpTo(file.Source(), bytes, c.total)) << c.name;
        const std::size_t expected =
            static_cast<std::size_t>(std::min<std::uint64_t>(c.total, c.size));
        ASSERT_EQ(bytes.size(), expected) << c.name;
        EXPECT_EQ(bytes.back(), static_cast<std::uint8_t>((expected - 1) * 7)) << c.name;
        ASSERT_FALSE(file.offered.empty()) << c.name;
        EXPECT_LE(file.offered.front(), Page) << c.name << ": the first read";
        std::size_t held = 0;
        for (std::size_t read = 0; read < file.offered.size(); ++read) {
            EXPECT_LE(file.offered[read], std::max(Page, held)) << c.name << ", read " << read;
            held += std::min({file.offered[read], c.chunk, c.size - std::min(held, c.size)});
        }
        EXPECT_LE(bytes.capacity(), 2 * expected + Page) << c.name;
    }
}

} // namespace
} // namespace qx
