#pragma once

#include <cstddef>
#include <string_view>

namespace qx::solver {

// The length in bytes of the well-formed UTF-8 character that starts `text`: 1 to 4, or 0 when
// none does (an empty text, a stray continuation byte, an overlong form, a surrogate, a value
// beyond U+10FFFF, a character cut short).
std::size_t Utf8CharacterLength(std::string_view text);

} // namespace qx::solver
