// The examples of the file formats in the README and the manual pages read as the programs read
// the files: each hexadecimal dump holds what its comments say.
#include "Cp1251.h"
#include "Records.h"
#include "SavedGame.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qx {
namespace {

// One line of a documented dump: an optional label ("plain:"), bytes in upper-case hexadecimal,
// and what follows them after two blanks or more.
struct DumpLine {
    std::string label;
    std::vector<std::uint8_t> bytes;
    std::string comment;
};

std::optional<DumpLine> ParseDumpLine(const std::string& line) {
    static const std::regex pattern(
        R"(^\s*(?:([a-z]+):\s+)?((?:[0-9A-F]{2} )*[0-9A-F]{2})(?:\s{2,}(\S.*?))?\s*$)");
    std::smatch match;
    if (!std::regex_match(line, match, pattern)) {
        return std::nullopt;
    }
    DumpLine dump{match[1].str(), {}, match[3].str()};
    std::istringstream hex(match[2].str());
    unsigned value = 0;
    while (hex >> std::hex >> value) {
        dump.bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return dump;
}

// The dump that follows the first line of `file` (a path in the source tree) that holds
// `marker`: its consecutive dump lines, after at most a few lines that open it (a fence, the
// macros of a manual page). Empty when there is none.
std::vector<DumpLine> ExampleIn(const std::string& file, std::string_view marker) {
    std::ifstream in(std::string(QX_SOURCE_DIR) + "/" + file);
    std::string line;
    while (std::getline(in, line) && line.find(marker) == std::string::npos) {
    }
    std::vector<DumpLine> dump;
    for (int opening = 0; std::getline(in, line);) {
        if (const std::optional<DumpLine> parsed = ParseDumpLine(line)) {
            dump.push_back(*parsed);
        } else if (!dump.empty() || ++opening > 4) {
            break;
        }
    }
    return dump;
}

// "key: rest" of a comment, or nothing.
std::optional<std::pair<std::string, std::string>> KeyAndRest(const std::string& comment) {
    const std::size_t colon = comment.find(": ");
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    return std::pair(comment.substr(0, colon), comment.substr(colon + 2));
}

struct Example {
    const char* file;
    const char* marker;
};

// Each line is commented "width: W", "columns: C", "rows: R", "moves: M" or "row: a b c" with
// the cells of a row ("." for the empty one).
TEST(FileFormatsDoc, TheSavedGameExampleDecodesToTheBoardItShows) {
    for (const Example example :
         {Example{"README.md", "worked example"}, Example{"man/qx-solve.6", "worked example"}}) {
        SCOPED_TRACE(example.file);
        const std::vector<DumpLine> dump = ExampleIn(example.file, example.marker);
        ASSERT_FALSE(dump.empty()) << "no dump after \"" << example.marker << "\"";

        std::vector<std::uint8_t> bytes;
        std::map<std::string, int> values; // by the comment's key, but for the rows
        std::vector<std::int32_t> cells;
        int rowLines = 0;
        for (const DumpLine& line : dump) {
            bytes.insert(bytes.end(), line.bytes.begin(), line.bytes.end());
            const auto said = KeyAndRest(line.comment);
            ASSERT_TRUE(said) << "a line without a comment: " << line.comment;
            const auto& [key, rest] = *said;
            if (key != "row") {
                values[key] = std::stoi(rest);
                continue;
            }
            ++rowLines;
            std::istringstream row(rest);
            for (std::string cell; row >> cell;) {
                cells.push_back(cell == "." ? 0 : std::stoi(cell));
            }
        }

        const SavedGameDecoding decoding = DecodeSavedGame(bytes);
        ASSERT_EQ(decoding.Fault, SavedGameFault::None);
        const SavedGameHeader header = ReadSavedGameHeader(bytes);
        EXPECT_EQ(header.Length, bytes.size()) << "bytes after the last cell";
        EXPECT_EQ(values, (std::map<std::string, int>{{"columns", decoding.Game.Cols},
                                                      {"moves", decoding.Game.Moves},
                                                      {"rows", decoding.Game.Rows},
                                                      {"width", static_cast<int>(header.Width)}}));
        EXPECT_EQ(rowLines, decoding.Game.Rows);
        EXPECT_EQ(decoding.Game.Cells, cells);
    }
}

// The plain line is commented "name, NUL, moves"; the stored line is the file.
TEST(FileFormatsDoc, TheRecordsExampleIsTheFileOfTheEntryItShows) {
    for (const Example example :
         {Example{"README.md", "plain and stored"}, Example{"man/qx.6", "plain and stored"}}) {
        SCOPED_TRACE(example.file);
        const std::vector<DumpLine> dump = ExampleIn(example.file, example.marker);
        ASSERT_EQ(dump.size(), 2U)
            << "no plain and stored lines after \"" << example.marker << "\"";
        ASSERT_EQ(dump[0].label, "plain");
        ASSERT_EQ(dump[1].label, "stored");
        const std::vector<std::uint8_t>& plain = dump[0].bytes;
        const std::vector<std::uint8_t>& stored = dump[1].bytes;

        const std::regex said(R"(^(.+), NUL, (-?[0-9]+)$)");
        std::smatch entry;
        ASSERT_TRUE(std::regex_match(dump[0].comment, entry, said)) << dump[0].comment;
        const std::vector<TRecordEntry> entries = DecodeRecords(stored);
        ASSERT_EQ(entries.size(), 1U);
        EXPECT_EQ(Cp1251ToUtf8(RecordName(entries[0])), entry[1].str());
        EXPECT_EQ(entries[0].Moves, std::stoi(entry[2].str()));
        EXPECT_EQ(EncodeRecords(entries), stored) << "not the file the game writes";

        ASSERT_EQ(plain.size(), stored.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(plain[i], static_cast<std::uint8_t>(stored[i] - RecordsScrambleOffset))
                << "byte " << i;
        }
    }
}

} // namespace
} // namespace qx
