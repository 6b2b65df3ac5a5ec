#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qx::solver {

// One JSON object (RFC 8259), written member by member in the order given, on one line and
// without blanks: {"file":"game.qx","length":4,"shortest":true}. Keys are written as strings
// are; giving a key twice is the caller's fault.
//
// Strings may hold any bytes, as file names do, and every byte string has its own JSON string,
// which gives it back exactly:
//  - each well-formed UTF-8 character is itself, but for the quotation mark and the backslash
//    (\" and \\), the controls U+0000 to U+001F (\b, \t, \n, \f, \r, else \u00XX), DEL and
//    the C1 controls U+007F to U+009F, and the line and paragraph separators U+2028 and U+2029,
//    written as \uXXXX, so that no control reaches a terminal or a JavaScript reader as such;
//  - each byte that is not part of a well-formed UTF-8 character, 0x80 to 0xFF, is a lone low
//    surrogate, \udc80 to \udcff: the escape of Python's os.fsdecode, so that
//    os.fsencode(json.loads(text)["file"]) is the name's bytes. No UTF-8 character decodes to a
//    surrogate, so nothing else is written so. The grammar allows a lone surrogate; a reader
//    that insists on valid Unicode meets one only in a name that is not UTF-8.
class JsonObject {
public:
    JsonObject& String(std::string_view key, std::string_view bytes);
    JsonObject& Integer(std::string_view key, std::int64_t value);
    JsonObject& Unsigned(std::string_view key, std::uint64_t value);
    JsonObject& Boolean(std::string_view key, bool value);
    JsonObject& Null(std::string_view key);
    JsonObject& Integers(std::string_view key, std::span<const int> values);
    JsonObject& Strings(std::string_view key, std::span<const std::string> values);

    // The object, with no line end.
    std::string Text() const { return FText + "}"; }

    // `bytes` as a JSON string, quotation marks included.
    static std::string Quoted(std::string_view bytes);

private:
    void Key(std::string_view key);

    std::string FText = "{";
};

} // namespace qx::solver
