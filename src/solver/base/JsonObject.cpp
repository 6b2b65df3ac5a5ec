#include "base/JsonObject.h"

#include "base/Utf8.h"

#include <array>

namespace qx::solver {

namespace {

void AppendEscape(std::string& out, unsigned code) {
    constexpr std::array<char, 16> Hex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += Hex[(code >> static_cast<unsigned>(shift)) & 0xFU];
    }
}

} // namespace

std::string JsonObject::Quoted(std::string_view bytes) {
    std::string out = "\"";
    out.reserve(bytes.size() + 2);
    while (!bytes.empty()) {
        const std::size_t length = Utf8CharacterLength(bytes);
        const auto lead = static_cast<unsigned char>(bytes[0]);
        if (length == 0) {
            AppendEscape(out, 0xDC00U | lead);
            bytes.remove_prefix(1);
            continue;
        }
        const auto second = length > 1 ? static_cast<unsigned char>(bytes[1]) : 0U;
        const auto third = length > 2 ? static_cast<unsigned char>(bytes[2]) : 0U;
        if (lead == '"' || lead == '\\') {
            out += '\\';
            out += static_cast<char>(lead);
        } else if (lead == '\b' || lead == '\t' || lead == '\n' || lead == '\f' || lead == '\r') {
            constexpr std::string_view Controls = "\b\t\n\f\r";
            out += '\\';
            out += "btnfr"[Controls.find(static_cast<char>(lead))];
        } else if (lead < 0x20 || lead == 0x7F) {
            AppendEscape(out, lead);
        } else if (lead == 0xC2 && second < 0xA0) { // U+0080 to U+009F
            AppendEscape(out, second);
        } else if (lead == 0xE2 && second == 0x80 && (third == 0xA8 || third == 0xA9)) {
            AppendEscape(out, 0x2000U | (third & 0x3FU));
        } else {
            out += bytes.substr(0, length);
        }
        bytes.remove_prefix(length);
    }
    out += '"';
    return out;
}

void JsonObject::Key(std::string_view key) {
    if (FText.size() > 1) {
        FText += ',';
    }
    FText += Quoted(key);
    FText += ':';
}

JsonObject& JsonObject::String(std::string_view key, std::string_view bytes) {
    Key(key);
    FText += Quoted(bytes);
    return *this;
}

JsonObject& JsonObject::Integer(std::string_view key, std::int64_t value) {
    Key(key);
    FText += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::Unsigned(std::string_view key, std::uint64_t value) {
    Key(key);
    FText += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::Boolean(std::string_view key, bool value) {
    Key(key);
    FText += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::Null(std::string_view key) {
    Key(key);
    FText += "null";
    return *this;
}

JsonObject& JsonObject::Integers(std::string_view key, std::span<const int> values) {
    Key(key);
    FText += '[';
    for (std::size_t at = 0; at < values.size(); ++at) {
        FText += (at == 0 ? "" : ",") + std::to_string(values[at]);
    }
    FText += ']';
    return *this;
}

JsonObject& JsonObject::Strings(std::string_view key, std::span<const std::string> values) {
    Key(key);
    FText += '[';
    for (std::size_t at = 0; at < values.size(); ++at) {
        if (at != 0) {
            FText += ',';
        }
        FText += Quoted(values[at]);
    }
    FText += ']';
    return *this;
}

} // namespace qx::solver
