/*
 * Encodes the fixed header that precedes a table's packed entries, and checks such a header
 * against the table a caller expects. Writer and reader share the byte offsets, so a change to one
 * must be made in the other, with a new TableFileVersion. The payload checksum is computed when
 * the header is encoded, but the header check only hands the stored value back: comparing it is
 * left to whoever reads the payload.
 */
#include "storage/TableFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <string_view>

namespace qx::solver {

namespace {

constexpr std::string_view Magic = "QXPATTBL";
// Width of the tile field at offset 16. Both header functions copy the tiles into an array of this
// size without a check, so a pattern may have no more.
constexpr std::size_t MaxTilesInHeader = 16;

// Shifts rather than a memory copy, so the bytes are the same on any machine: 2 in four bytes
// gives 02 00 00 00.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFU));
    }
}

// The caller ensures that `at + count` lies within `bytes` and that `count` is at most 8.
std::uint64_t GetLittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value |= static_cast<std::uint64_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    }
    return value;
}

} // namespace

std::uint64_t TableChecksum(std::span<const std::uint8_t> bytes) {
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ULL; // odd, bits well spread
    constexpr std::uint64_t Mixer = 0xC2B2AE3D27D4EB4FULL;
    std::array<std::uint64_t, 4> lanes = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL,
                                          0xA4093822299F31D0ULL, 0x082EFA98EC4E6C89ULL};
    // The multiplier is odd, so for a given word no two lane values give the same result.
    const auto step = [](std::uint64_t lane, std::uint64_t word) {
        return std::rotl((lane ^ word) * Multiplier, 29);
    };
    std::size_t at = 0;
    for (; at + 32 <= bytes.size(); at += 32) {
        for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
            lanes[lane] = step(lanes[lane], GetLittleEndian(bytes, at + 8 * lane, 8));
        }
    }
    // At most 31 bytes are left here, so at most four words, and `lane` stays within the array.
    for (std::size_t lane = 0; at < bytes.size(); ++lane) {
        const int count = static_cast<int>(std::min<std::size_t>(8, bytes.size() - at));
        // The 0x80 goes just above the last byte of a short word, so trailing zeros still count.
        // With 45 bytes, 13 are left: 8 go to lane 0 and 5 to lane 1, marked at bit 40 and up. A
        // full word has no room above it, and 8 % 8 puts the mark in its lowest byte.
        lanes[lane] = step(lanes[lane], GetLittleEndian(bytes, at, count) ^
                                            (std::uint64_t{0x80} << (8 * (count % 8))));
        at += static_cast<std::size_t>(count);
    }
    const std::uint64_t hash = std::accumulate(
        lanes.begin(), lanes.end(), std::uint64_t{bytes.size() * Mixer},
        [](std::uint64_t sum, std::uint64_t lane) { return std::rotl((sum ^ lane) * Mixer, 31); });
    // Folds the high half into the low one, without losing anything: the high half itself is
    // unchanged.
    return hash ^ (hash >> 32);
}

// The tiles are named in the order given, so the same tiles in another order give another file
// name.
std::string TableFileName(const Shape& shape, std::span<const std::uint8_t> tiles) {
    std::string name = std::to_string(shape.Cols()) + "x" + std::to_string(shape.Rows());
    char separator = '-';
    for (const std::uint8_t tile : tiles) {
        name += separator;
        name += std::to_string(tile);
        separator = '.';
    }
    return name + ".tbl";
}

std::vector<std::uint8_t> EncodeTableHeader(const PatternTable& table) {
    std::vector<std::uint8_t> header(Magic.begin(), Magic.end());
    PutLittleEndian(header, TableFileVersion, 4);
    header.push_back(static_cast<std::uint8_t>(table.BoardShape().Cols()));
    header.push_back(static_cast<std::uint8_t>(table.BoardShape().Rows()));
    header.push_back(static_cast<std::uint8_t>(table.Tiles().size()));
    header.push_back(static_cast<std::uint8_t>(table.EntryBits()));
    std::array<std::uint8_t, MaxTilesInHeader> tiles{};
    std::copy(table.Tiles().begin(), table.Tiles().end(), tiles.begin());
    header.insert(header.end(), tiles.begin(), tiles.end());
    PutLittleEndian(header, table.Packed().size(), 8);
    PutLittleEndian(header, TableChecksum(table.Packed()), 8);
    return header;
}

TableHeader ReadTableHeader(std::span<const std::uint8_t> header, const Shape& shape,
                            std::span<const std::uint8_t> tiles) {
    TableHeader result;
    const bool magic =
        header.size() >= Magic.size() && std::equal(Magic.begin(), Magic.end(), header.begin());
    if (!magic) {
        // Under eight bytes the magic cannot be judged, so such a file counts as cut short,
        // whatever it holds.
        result.Fault =
            header.size() < Magic.size() ? TableFileFault::Truncated : TableFileFault::Foreign;
        return result;
    }
    if (header.size() < TableFileHeaderSize) {
        result.Fault = TableFileFault::Truncated;
        return result;
    }
    // Checked before the fields below, whose offsets hold for this version only.
    if (GetLittleEndian(header, 8, 4) != TableFileVersion) {
        result.Fault = TableFileFault::OtherVersion;
        return result;
    }
    std::array<std::uint8_t, MaxTilesInHeader> expected{};
    std::copy(tiles.begin(), tiles.end(), expected.begin());
    result.EntryBits = header[15];
    result.PayloadSize = GetLittleEndian(header, 32, 8);
    result.Checksum = GetLittleEndian(header, 40, 8);
    // The entry bits are tested before PackedSize is called with them. The size must match
    // exactly, so a caller may allocate PayloadSize bytes without trusting the file.
    const bool same =
        header[12] == shape.Cols() && header[13] == shape.Rows() && header[14] == tiles.size() &&
        (result.EntryBits == 3 || result.EntryBits == 4) &&
        std::equal(expected.begin(), expected.end(), header.begin() + 16) &&
        result.PayloadSize ==
            PatternTable::PackedSize(shape, static_cast<int>(tiles.size()), result.EntryBits);
    if (!same) {
        result.Fault = TableFileFault::OtherContents;
    }
    return result;
}

} // namespace qx::solver
