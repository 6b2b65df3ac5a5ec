#include "SavedGame.h"
#include "support/SavedGameBytes.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace qx {
namespace {

using test::Bytes;
using test::File;

// A file that hands out at most `chunk` bytes a read and, when `endless`, never ends: after
// its bytes it repeats their last one forever. Counts what it was asked for.
struct FakeFile {
    Bytes bytes;
    std::size_t chunk = 5;
    bool endless = false;
    std::size_t at = 0;
    std::uint64_t delivered = 0;

    ByteSource Source() {
        return [this](std::span<std::uint8_t> buffer) -> std::int64_t {
            std::size_t count = std::min(buffer.size(), chunk);
            if (!endless) {
                count = std::min(count, bytes.size() - at);
            }
            for (std::size_t i = 0; i < count; ++i, ++at) {
                buffer[i] = bytes[std::min(at, bytes.size() - 1)];
            }
            delivered += count;
            return static_cast<std::int64_t>(count);
        };
    }
};

TEST(ReadSavedGameBytes, TakesTheHeaderThenOnlyTheCellsItAnnounces) {
    struct Case {
        const char* name;
        Bytes file;
        bool endless;
        Bytes expected;
    };
    const Bytes game = File(4, {2, 2, 0, 1, 2, 3, 0});
    Bytes withTail = game;
    withTail.insert(withTail.end(), 100, 0xEE);
    const Bytes narrow = File(1, {1, 2, 9, 1, 0});
    Bytes narrowWithTail = narrow;
    narrowWithTail.insert(narrowWithTail.end(), {7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
    const Bytes huge = File(4, {0x7FFF, 0x7FFF, 0});
    const std::vector<Case> cases = {
        {"whole game", game, false, game},
        {"bytes after the game", withTail, false, game},
        {"a game shorter than the largest header", narrowWithTail, false, narrow},
        {"a file that never ends", withTail, true, game},
        {"cut short", Bytes(game.begin(), game.end() - 3), false,
         Bytes(game.begin(), game.end() - 3)},
        {"empty", {}, false, {}},
        {"header outside the model", Bytes{9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, false,
         Bytes{9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        // A header announcing a billion cells is read only as far as the file goes.
        {"forged dimensions", huge, false, huge},
    };
    for (const Case& c : cases) {
        FakeFile file{c.file};
        file.endless = c.endless;
        const auto bytes = ReadSavedGameBytes(file.Source());
        ASSERT_TRUE(bytes.has_value()) << c.name;
        EXPECT_EQ(*bytes, c.expected) << c.name;
        // Before the header is known, as much as the largest header may be read.
        EXPECT_LE(file.delivered, std::max<std::uint64_t>(c.expected.size(),
                                                          SavedGameHeaderLength(SavedGameMaxWidth)))
            << c.name;
    }
}

TEST(ReadSavedGameBytes, FailsWhenReadingFails) {
    int calls = 0;
    const Bytes header = File(4, {4, 4, 0});
    const auto failing = [&](std::span<std::uint8_t> buffer) -> std::int64_t {
        if (++calls > 1) {
            return -1;
        }
        std::copy(header.begin(), header.end(), buffer.begin());
        return static_cast<std::int64_t>(header.size());
    };
    EXPECT_FALSE(ReadSavedGameBytes(failing).has_value());
    // A source that claims more bytes than it was given room for is not believed.
    EXPECT_FALSE(ReadSavedGameBytes([](std::span<std::uint8_t> buffer) {
                     return static_cast<std::int64_t>(buffer.size() + 1);
                 }).has_value());
}

TEST(ReadSavedGameBytes, ReadsACStream) {
    const Bytes game = File(2, {3, 1, 5, 1, 0, 2});
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(file);
    std::fwrite(game.data(), 1, game.size(), file.get());
    std::fputs("tail", file.get());
    std::rewind(file.get());
    EXPECT_EQ(ReadSavedGameBytes(StreamSource(file.get())), game);
}

} // namespace
} // namespace qx
