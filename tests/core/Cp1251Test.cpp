#include "Cp1251.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace qx {
namespace {

struct CharCase {
    unsigned char byte;
    char32_t code;
    const char* utf8;

    friend void PrintTo(const CharCase& c, std::ostream* out) {
        *out << "0x" << std::hex << static_cast<int>(c.byte);
    }
};

class Cp1251Char : public ::testing::TestWithParam<CharCase> {};

TEST_P(Cp1251Char, MapsBothWays) {
    const CharCase& c = GetParam();
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1251ToUnicode(c.byte), c.code);
    EXPECT_EQ(Cp1251ToUtf8(byte), c.utf8);
    EXPECT_TRUE(IsCp1251Representable(c.code));
    EXPECT_EQ(Utf8ToCp1251(c.utf8), byte);
}

INSTANTIATE_TEST_SUITE_P(Table, Cp1251Char,
                         ::testing::Values(CharCase{0x41, U'A', "A"}, CharCase{0x7F, 0x7F, "\x7F"},
                                           CharCase{0x80, U'Ђ', "Ђ"}, CharCase{0x82, U'‚', "‚"},
                                           CharCase{0x88, U'€', "€"}, CharCase{0x99, U'™', "™"},
                                           CharCase{0xA0, 0xA0, "\u00A0"},
                                           CharCase{0xA5, U'Ґ', "Ґ"}, CharCase{0xA8, U'Ё', "Ё"},
                                           CharCase{0xB8, U'ё', "ё"}, CharCase{0xB9, U'№', "№"},
                                           CharCase{0xC0, U'А', "А"}, CharCase{0xDF, U'Я', "Я"},
                                           CharCase{0xE0, U'а', "а"}, CharCase{0xFF, U'я', "я"}));

TEST(Cp1251, EveryDefinedByteSurvivesTheRoundTrip) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != 0x98) {
            all.push_back(static_cast<char>(byte));
        }
    }
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
    EXPECT_EQ(Utf8ToCp1251("Аноним"), std::string("\xC0\xED\xEE\xED\xE8\xEC"));
}

#if defined(_WIN32)

// What Windows' own converter makes of `byte` in its code page 1251, or nothing where it finds
// no character: a source that does not share this program's table. Windows gives the one byte
// that the code page leaves undefined the C1 control of its own number, which is no character
// either.
std::optional<char32_t> SystemCp1251ToUnicode(unsigned char byte) {
    const char in = static_cast<char>(byte);
    wchar_t out[2] = {};
    if (MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &in, 1, out, 2) != 1 ||
        (out[0] >= 0x80 && out[0] <= 0x9F)) {
        return std::nullopt;
    }
    return static_cast<char32_t>(out[0]);
}

#else

// What glibc's own Windows-1251 converter makes of `byte`, or nothing where it finds no
// character: a source that does not share this program's table.
std::optional<char32_t> SystemCp1251ToUnicode(unsigned char byte) {
    const iconv_t converter = iconv_open("UTF-32LE", "CP1251");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "the system has no Windows-1251 converter";
        return std::nullopt;
    }
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t result = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || outLeft != 0) {
        return std::nullopt;
    }
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

#endif

TEST(Cp1251, UpperHalfAgreesWithTheSystemConverter) {
    std::vector<char32_t> systemMapped;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        const std::optional<char32_t> expected = SystemCp1251ToUnicode(b);
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
        if (!expected) {
            EXPECT_EQ(Cp1251ToUnicode(b), U'\uFFFD');
            continue;
        }
        systemMapped.push_back(*expected);
        EXPECT_EQ(static_cast<std::uint32_t>(Cp1251ToUnicode(b)),
                  static_cast<std::uint32_t>(*expected));
        EXPECT_TRUE(IsCp1251Representable(*expected));
    }
    // The Latin-1 range is where a wrong entry would hide: a code point there is storable
    // exactly when the system converter gives it a byte.
    for (char32_t c = 0x80; c <= 0xFF; ++c) {
        const bool mapped =
            std::find(systemMapped.begin(), systemMapped.end(), c) != systemMapped.end();
        EXPECT_EQ(IsCp1251Representable(c), mapped) << "U+" << std::hex << static_cast<int>(c);
    }
}

TEST(Cp1251, TheUndefinedByteShowsAsTheReplacementCharacter) {
    EXPECT_EQ(Cp1251ToUnicode(0x98), U'\uFFFD');
    EXPECT_EQ(Cp1251ToUtf8("a\x98"), "a\uFFFD");
    EXPECT_FALSE(IsCp1251Representable(U'\uFFFD'));
    EXPECT_FALSE(IsCp1251Representable(0x98));
}

TEST(Cp1251, RefusesWhatItCannotHold) {
    for (const char32_t c : {U'Ä', U'ß', U'Ω', U'中', U'😀'}) {
        EXPECT_FALSE(IsCp1251Representable(c)) << static_cast<unsigned>(c);
    }
    const std::vector<std::string> refused{
        "Müller",
        "Вася😀",
        "\xC0\x80",        // an overlong NUL
        "\xED\xA0\x80",    // a surrogate
        "\xD0",            // a cut sequence
        "\xD0\x41",        // a lead byte without its continuation
        "\x80",            // a lone continuation byte
        "\xF4\x90\x80\x80" // above U+10FFFF
    };
    for (const std::string& text : refused) {
        EXPECT_EQ(Utf8ToCp1251(text), std::nullopt) << text;
    }
    EXPECT_EQ(Utf8ToCp1251(""), std::string());
}

} // namespace
} // namespace qx
