#include "command/PrintableName.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace qx::solver {

namespace {

// The length of the well-formed UTF-8 character that starts `text`, 0 when none does.
std::size_t CharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80;  // the range of the byte after the lead, which rules out overlong
    std::uint8_t high = 0xBF; // forms, surrogates and values beyond U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t at = 2; at < length; ++at) {
        if (byte(at) < 0x80 || byte(at) > 0xBF) {
            return 0;
        }
    }
    return length;
}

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

} // namespace

std::string PrintableName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    while (!name.empty()) {
        const std::size_t length = CharacterLength(name);
        const auto lead = static_cast<std::uint8_t>(name[0]);
        // C1 controls are U+0080 to U+009F: C2 80 to C2 9F.
        const bool control =
            lead < 0x20 || lead == 0x7F ||
            (length == 2 && lead == 0xC2 && static_cast<std::uint8_t>(name[1]) < 0xA0);
        if (lead == '\\') {
            out += "\\\\";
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
