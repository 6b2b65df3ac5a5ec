#include "base/Utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qx::solver {
namespace {

TEST(Utf8CharacterLength, WellFormedCharactersOnly) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"a", 1},
        {std::string(1, '\0'), 1},
        {"\xc3\xa9t\xc3\xa9", 2}, // é
        {"\xe2\x82\xac", 3},      // €
        {"\xf0\x9f\x99\x82", 4},  // an emoji
        {"\xf4\x8f\xbf\xbf", 4},  // U+10FFFF
        {"", 0},
        {"\x80", 0},             // a continuation byte alone
        {"\xc0\xaf", 0},         // overlong
        {"\xe0\x80\xaf", 0},     // overlong
        {"\xed\xa0\x80", 0},     // a surrogate
        {"\xf4\x90\x80\x80", 0}, // beyond U+10FFFF
        {"\xf5\x80\x80\x80", 0},
        {"\xe2\x82", 0}, // cut short
        {"\xe2\x82x", 0},
        {"\xff", 0},
    };
    for (const auto& [text, length] : cases) {
        EXPECT_EQ(Utf8CharacterLength(text), length) << text.size();
    }
}

} // namespace
} // namespace qx::solver
