#include "base/JsonObject.h"

#include "SolverTestSupport.h"
#include "base/Utf8.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace qx::solver {
namespace {

TEST(JsonObject, QuotedStringsOfEveryKindOfByte) {
    struct Case {
        std::string Bytes;
        std::string Quoted;
    };
    const std::vector<Case> cases = {
        {"партия 7.qx", "\"партия 7.qx\""},
        {"say \"hi\" \\ /", R"("say \"hi\" \\ /")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("nul\0esc\x1b[2J", 11), R"("nul\u0000esc\u001b[2J")"},
        {"del\x7f C1\xc2\x9b no-break\xc2\xa0", "\"del\\u007f C1\\u009b no-break\xc2\xa0\""},
        {"lines\xe2\x80\xa8\xe2\x80\xa9", R"("lines\u2028\u2029")"},
        {"emoji \xf0\x9f\x99\x82", "\"emoji \xf0\x9f\x99\x82\""},
        {"latin1 \xe9t\xe9", R"("latin1 \udce9t\udce9")"},
        {"cut \xd0", R"("cut \udcd0")"},
        {"overlong \xc0\xaf", R"("overlong \udcc0\udcaf")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \udced\udca0\udc80")"},
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonObject::Quoted(c.Bytes), c.Quoted) << c.Quoted;
    }
}

TEST(JsonObject, MembersInOrderOnOneLine) {
    const std::vector<int> tiles{14, 15, 11, 12};
    const std::vector<std::string> letters{"R", "U"};
    EXPECT_EQ(JsonObject().Text(), "{}");
    EXPECT_EQ(JsonObject()
                  .String("file", "game.qx")
                  .Integer("length", -4)
                  .Unsigned("nodes", 18446744073709551615ULL)
                  .Boolean("shortest", true)
                  .Boolean("cut", false)
                  .Null("bound")
                  .Integers("tiles", tiles)
                  .Integers("none", {})
                  .Strings("moves", letters)
                  .Text(),
              R"({"file":"game.qx","length":-4,"nodes":18446744073709551615,"shortest":true,)"
              R"("cut":false,"bound":null,"tiles":[14,15,11,12],"none":[],"moves":["R","U"]})");
}

// A strict reader of the JSON grammar, for the values the writer writes: a string comes back as
// bytes, its lone low surrogates \udc80 to \udcff as the bytes they stand for.
class StrictReader {
public:
    using Value = std::variant<std::nullptr_t, bool, std::string, std::int64_t, std::vector<int>,
                               std::vector<std::string>>;

    explicit StrictReader(std::string text) : FText(std::move(text)) {}

    std::optional<std::map<std::string, Value>> Object() {
        std::map<std::string, Value> members;
        if (!Take('{')) {
            return std::nullopt;
        }
        for (bool first = true; !Take('}'); first = false) {
            std::optional<std::string> key;
            std::optional<Value> value;
            if ((!first && !Take(',')) || !(key = String()) || !Take(':') || !(value = Any())) {
                return std::nullopt;
            }
            members[*key] = *value;
        }
        return FAt == FText.size() ? std::optional(members) : std::nullopt;
    }

private:
    bool Take(char c) {
        if (FAt < FText.size() && FText[FAt] == c) {
            ++FAt;
            return true;
        }
        return false;
    }
    bool Take(std::string_view word) {
        if (FText.compare(FAt, word.size(), word) == 0) {
            FAt += word.size();
            return true;
        }
        return false;
    }

    std::optional<Value> Any() {
        if (Take("null")) {
            return nullptr;
        }
        if (Take("true") || Take("false")) {
            return FText[FAt - 1] == 'e' && FText[FAt - 2] == 'u';
        }
        if (FAt < FText.size() && FText[FAt] == '"') {
            auto text = String();
            return text ? std::optional<Value>(*text) : std::nullopt;
        }
        if (Take('[')) {
            std::vector<int> numbers;
            std::vector<std::string> strings;
            for (bool first = true; !Take(']'); first = false) {
                if (!first && !Take(',')) {
                    return std::nullopt;
                }
                if (FAt < FText.size() && FText[FAt] == '"') {
                    auto text = String();
                    if (!text) {
                        return std::nullopt;
                    }
                    strings.push_back(*text);
                } else {
                    auto number = Number();
                    if (!number) {
                        return std::nullopt;
                    }
                    numbers.push_back(static_cast<int>(*number));
                }
            }
            if (!numbers.empty() && !strings.empty()) {
                return std::nullopt;
            }
            return strings.empty() ? Value(numbers) : Value(strings);
        }
        auto number = Number();
        return number ? std::optional<Value>(*number) : std::nullopt;
    }

    // An integer: -? (0 | [1-9][0-9]*), the only numbers written.
    std::optional<std::int64_t> Number() {
        const std::size_t start = FAt;
        Take('-');
        if (Take('0')) {
            // nothing may follow a leading zero
        } else if (FAt < FText.size() && FText[FAt] >= '1' && FText[FAt] <= '9') {
            while (FAt < FText.size() && FText[FAt] >= '0' && FText[FAt] <= '9') {
                ++FAt;
            }
        } else {
            return std::nullopt;
        }
        return std::stoll(FText.substr(start, FAt - start));
    }

    std::optional<unsigned> Hex4() {
        if (FAt + 4 > FText.size()) {
            return std::nullopt;
        }
        unsigned code = 0;
        for (int n = 0; n < 4; ++n) {
            const char c = FText[FAt++];
            const auto digit =
                std::string_view("0123456789abcdef")
                    .find(static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c));
            if (digit == std::string_view::npos) {
                return std::nullopt;
            }
            code = code * 16 + static_cast<unsigned>(digit);
        }
        return code;
    }

    static void Encode(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // A string: no raw control character, only the grammar's escapes; the raw text must be
    // UTF-8, which JsonObject::Quoted already checks for itself: here every raw byte above
    // 0x7F is taken as it is.
    std::optional<std::string> String() {
        if (!Take('"')) {
            return std::nullopt;
        }
        std::string out;
        while (FAt < FText.size()) {
            const auto c = static_cast<unsigned char>(FText[FAt++]);
            if (c == '"') {
                return out;
            }
            if (c < 0x20) {
                return std::nullopt;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (FAt >= FText.size()) {
                return std::nullopt;
            }
            const char escape = FText[FAt++];
            const auto simple = std::string_view("\"\\/bfnrt").find(escape);
            if (simple != std::string_view::npos) {
                out += "\"\\/\b\f\n\r\t"[simple];
                continue;
            }
            if (escape != 'u') {
                return std::nullopt;
            }
            const auto code = Hex4();
            if (!code) {
                return std::nullopt;
            }
            if (*code >= 0xDC80 && *code <= 0xDCFF) {
                out += static_cast<char>(*code & 0xFF);
            } else if (*code >= 0xD800 && *code <= 0xDFFF) {
                return std::nullopt; // no other surrogate is ever written
            } else {
                Encode(out, *code);
            }
        }
        return std::nullopt;
    }

    std::string FText;
    std::size_t FAt = 0;
};

// Every byte string, read back by a strict reader of the grammar, is itself.
TEST(JsonObject, EveryByteStringReadsBackStrictly) {
    std::mt19937 random(3);
    std::vector<std::string> samples;
    for (int n = 0; n < 3000; ++n) {
        std::string bytes(random() % 12, '\0');
        for (char& c : bytes) {
            // Mostly bytes that start or continue UTF-8 characters, to make some well-formed.
            const auto draw = static_cast<unsigned>(random() % 10);
            c = static_cast<char>(draw < 3   ? 0x80 + random() % 0x40
                                  : draw < 5 ? 0xC2 + random() % 0x33
                                             : random() % 0x100);
        }
        samples.push_back(bytes);
    }
    for (const std::string& bytes : samples) {
        const std::string text =
            JsonObject().String(bytes, bytes).Strings("all", std::vector{bytes, bytes}).Text();
        for (std::string_view rest = text; !rest.empty();) {
            const std::size_t length = Utf8CharacterLength(rest);
            ASSERT_NE(length, 0U) << text;
            rest.remove_prefix(length);
        }
        auto members = StrictReader(text).Object();
        ASSERT_TRUE(members.has_value()) << text;
        EXPECT_EQ(std::get<std::vector<std::string>>((*members)["all"]),
                  (std::vector{bytes, bytes}));
        if (bytes != "all") {
            EXPECT_EQ(std::get<std::string>((*members)[bytes]), bytes);
        }
    }
    const auto members = StrictReader(JsonObject()
                                          .Integer("below", -120)
                                          .Boolean("yes", true)
                                          .Null("none")
                                          .Integers("tiles", std::vector{1, 20, 300})
                                          .Text())
                             .Object();
    ASSERT_TRUE(members.has_value());
    EXPECT_EQ(std::get<std::int64_t>(members->at("below")), -120);
    EXPECT_EQ(std::get<bool>(members->at("yes")), true);
    EXPECT_EQ(std::get<std::nullptr_t>(members->at("none")), nullptr);
    EXPECT_EQ(std::get<std::vector<int>>(members->at("tiles")), (std::vector{1, 20, 300}));
}

// Python reads what the writer writes, and its surrogate escapes give back every name's bytes.
TEST(JsonObject, PythonReadsItAndGetsTheBytesBack) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "needs python3 (package python3)";
    }
    const test::TemporaryFolder folder;
    const auto lines = folder.Path() / "lines";
    {
        std::ofstream out(lines);
        std::mt19937 random(8);
        for (int n = 0; n < 500; ++n) {
            std::string bytes(random() % 16, '\0');
            for (char& c : bytes) {
                c = static_cast<char>(random() % 0x100);
            }
            bytes += n % 2 == 0 ? "партия.qx" : "\xe9.qx";
            std::string hex;
            for (const char c : bytes) {
                hex += "0123456789abcdef"[static_cast<unsigned char>(c) >> 4];
                hex += "0123456789abcdef"[static_cast<unsigned char>(c) & 0xF];
            }
            out << hex << '\t' << JsonObject().String("file", bytes).Text() << '\n';
        }
    }
    const auto script = folder.Path() / "check.py";
    std::ofstream(script) << "import json, sys\n"
                             "for line in open(sys.argv[1], encoding='utf-8', newline='\\n'):\n"
                             "    hex, text = line.rstrip('\\n').split('\\t', 1)\n"
                             "    name = json.loads(text)['file']\n"
                             "    assert name.encode('utf-8', 'surrogateescape') == "
                             "bytes.fromhex(hex), text\n";
    const std::string command = "python3 " + script.string() + " " + lines.string();
    EXPECT_EQ(std::system(command.c_str()), 0);
}

} // namespace
} // namespace qx::solver
