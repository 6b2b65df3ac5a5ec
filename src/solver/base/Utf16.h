// Text between UTF-8, the program's own, and UTF-16, that of Windows' wide calls: for the
// Windows units alone.
#pragma once

#include <string>
#include <string_view>

namespace qx::solver {

// The UTF-16 of `utf8`; a byte that begins no well-formed character becomes U+FFFD.
std::wstring Utf16Of(std::string_view utf8);
// The UTF-8 of `utf16`; a lone surrogate, which no UTF-8 can hold, becomes U+FFFD.
std::string Utf8Of(std::wstring_view utf16);

} // namespace qx::solver
