#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qx {

// Windows-1251, the single-byte Cyrillic code page in which the records file keeps names.

// The code point that `byte` stands for; U+FFFD for 0x98, the one byte the code page leaves
// undefined.
char32_t Cp1251ToUnicode(unsigned char byte);

// Whether `c` has a byte of its own in the code page.
bool IsCp1251Representable(char32_t c);

// Every byte becomes its character in UTF-8 (0x98 becomes U+FFFD).
std::string Cp1251ToUtf8(std::string_view cp1251);

// The Windows-1251 bytes of `utf8`, or nothing when it is not well-formed UTF-8 or holds a
// character that the code page cannot represent.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);

} // namespace qx
