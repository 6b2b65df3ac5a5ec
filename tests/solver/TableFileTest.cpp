#include "storage/TableFile.h"

#include "tables/TableBuilder.h"

#include <functional>
#include <gtest/gtest.h>

namespace qx::solver {
namespace {

const Shape Board2x3(2, 3);
const std::vector<std::uint8_t> Tiles{1, 4};

std::vector<std::uint8_t> Header() {
    return EncodeTableHeader(BuildPatternTable(Board2x3, Tiles));
}

TEST(TableFile, HeaderNamesTheTableAndItsPayload) {
    const PatternTable table = BuildPatternTable(Board2x3, Tiles);
    const std::vector<std::uint8_t> header = EncodeTableHeader(table);
    ASSERT_EQ(header.size(), TableFileHeaderSize);
    EXPECT_EQ(std::string(header.begin(), header.begin() + 8), "QXPATTBL");
    EXPECT_EQ((std::vector<std::uint8_t>(header.begin() + 8, header.begin() + 18)),
              (std::vector<std::uint8_t>{2, 0, 0, 0, 2, 3, 2, 3, 1, 4}));
    const TableHeader read = ReadTableHeader(header, Board2x3, Tiles);
    EXPECT_EQ(read.Fault, TableFileFault::None);
    EXPECT_EQ(read.PayloadSize, table.Packed().size());
    EXPECT_EQ(read.Checksum, TableChecksum(table.Packed()));
    EXPECT_EQ(TableFileName(Board2x3, Tiles), "2x3-1.4.tbl");
}

TEST(TableFile, HeadersOfOtherFilesAreRefused) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> change;
        TableFileFault fault;
    };
    const std::vector<Case> cases = {
        {"empty", [](auto& h) { h.clear(); }, TableFileFault::Truncated},
        {"cut in the header", [](auto& h) { h.resize(20); }, TableFileFault::Truncated},
        {"another magic", [](auto& h) { h[0] = 'X'; }, TableFileFault::Foreign},
        {"text", [](auto& h) { h.assign(60, 'a'); }, TableFileFault::Foreign},
        {"the first version", [](auto& h) { h[8] = 1; }, TableFileFault::OtherVersion},
        {"a later version", [](auto& h) { h[8] = 3; }, TableFileFault::OtherVersion},
        {"another board", [](auto& h) { h[12] = 3; }, TableFileFault::OtherContents},
        {"another tile", [](auto& h) { h[17] = 5; }, TableFileFault::OtherContents},
        {"entries of two bits", [](auto& h) { h[15] = 2; }, TableFileFault::OtherContents},
        {"entries of four bits", [](auto& h) { h[15] = 4; }, TableFileFault::OtherContents},
        {"another payload size", [](auto& h) { h[32] ^= 1; }, TableFileFault::OtherContents},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> header = Header();
        c.change(header);
        EXPECT_EQ(ReadTableHeader(header, Board2x3, Tiles).Fault, c.fault) << c.name;
    }
    EXPECT_EQ(ReadTableHeader(Header(), Board2x3, std::vector<std::uint8_t>{1, 5}).Fault,
              TableFileFault::OtherContents);
}

// The checksum of files written by earlier runs must not change: a known header, checksum
// included, byte for byte, and the checksums of known payloads.
TEST(TableFile, HeaderAndChecksumAsWritten) {
    EXPECT_EQ(Header(),
              (std::vector<std::uint8_t>{'Q', 'X', 'P', 'A', 'T', 'T', 'B', 'L', 2, 0, 0, 0, 2,
                                         3,   2,   3,   1,   4,   0,   0,   0,   0, 0, 0, 0, 0,
                                         0,   0,   0,   0,   0,   0,   13,  0,   0, 0, 0, 0, 0,
                                         0,   188, 43,  83,  106, 240, 171, 174, 73}));
    std::vector<std::uint8_t> bytes(100);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    EXPECT_EQ(TableChecksum(bytes), 0x60b441903658efd6ULL);
    EXPECT_EQ(TableChecksum({}), 0x817a7e75c58a2c3eULL);
}

// Every bit of every byte counts, in whole words and in the bytes after them, and so do the
// length and the order of the words.
TEST(TableFile, ChecksumSeesEveryByte) {
    for (const std::size_t size : {1U, 7U, 8U, 9U, 31U, 32U, 33U, 71U, 1000U}) {
        std::vector<std::uint8_t> bytes(size, 0x5A);
        const std::uint64_t whole = TableChecksum(bytes);
        for (std::size_t at = 0; at < size; ++at) {
            for (const unsigned bit : {0x01U, 0x80U}) {
                bytes[at] = static_cast<std::uint8_t>(bytes[at] ^ bit);
                EXPECT_NE(TableChecksum(bytes), whole) << size << " bytes, at " << at;
                bytes[at] = static_cast<std::uint8_t>(bytes[at] ^ bit);
            }
        }
        bytes.push_back(0x5A);
        EXPECT_NE(TableChecksum(bytes), whole) << size << " bytes and one more";
    }
    std::vector<std::uint8_t> words(64);
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = static_cast<std::uint8_t>(i);
    }
    const std::uint64_t ordered = TableChecksum(words);
    std::swap_ranges(words.begin(), words.begin() + 8, words.begin() + 8);
    EXPECT_NE(TableChecksum(words), ordered) << "two words exchanged";
}

} // namespace
} // namespace qx::solver
