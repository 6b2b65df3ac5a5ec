#include "command/PrintableName.h"

#include "base/Utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace qx::solver {

namespace {

void AppendEscaped(std::string& out, std::uint8_t byte) {
    constexpr std::array<char, 14> Letters = {'\0', '\0', '\0', '\0', '\0', '\0', '\0',
                                              'a',  'b',  't',  'n',  'v',  'f',  'r'};
    out += '\\';
    if (byte < Letters.size() && Letters[byte] != '\0') {
        out += Letters[byte];
        return;
    }
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7U));
    out += static_cast<char>('0' + (byte & 7U));
}

// Where the backslash separates the folders of a path (Windows), no name holds one and it stays
// as it is; elsewhere it is the escapes' own character, and is escaped.
constexpr bool BackslashSeparates = std::filesystem::path::preferred_separator == '\\';

} // namespace

std::string PrintableName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    while (!name.empty()) {
        const std::size_t length = Utf8CharacterLength(name);
        const auto lead = static_cast<std::uint8_t>(name[0]);
        // C1 controls are U+0080 to U+009F: C2 80 to C2 9F.
        const bool control =
            lead < 0x20 || lead == 0x7F ||
            (length == 2 && lead == 0xC2 && static_cast<std::uint8_t>(name[1]) < 0xA0);
        if (lead == '\\') {
            out += BackslashSeparates ? "\\" : "\\\\";
        } else if (length == 0 || control) {
            for (std::size_t at = 0; at < std::max<std::size_t>(length, 1); ++at) {
                AppendEscaped(out, static_cast<std::uint8_t>(name[at]));
            }
        } else {
            out += name.substr(0, length);
        }
        name.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return out;
}

} // namespace qx::solver
