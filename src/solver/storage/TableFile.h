// The format of a table file: its header, its checksum, its name.
#pragma once

#include "base/Shape.h"
#include "tables/PatternTable.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qx::solver {

// A pattern table on disk: a header of TableFileHeaderSize bytes, then the packed entries.
//
//   0  8  magic "QXPATTBL"
//   8  4  format version, little-endian
//  12  1  columns of the board
//  13  1  rows of the board
//  14  1  number of tiles in the pattern
//  15  1  bits of an entry, 3 or 4; an entry is half the moves beyond the Manhattan distance
//  16 16  the pattern's tiles, unused bytes zero
//  32  8  payload size in bytes, little-endian
//  40  8  TableChecksum of the payload, little-endian
inline constexpr std::size_t TableFileHeaderSize = 48;
inline constexpr std::uint32_t TableFileVersion = 2;

// Why the bytes of a table file cannot be used.
enum class TableFileFault {
    None,
    Truncated,     // shorter than its header or its payload
    Foreign,       // not a table file of this program
    OtherVersion,  // written by another version of the format
    OtherContents, // a table for another board or pattern
    Oversized,     // bytes after the payload
    Damaged,       // the payload does not match its checksum
};

// A 64-bit checksum in which every byte counts: four lanes take the payload eight bytes at a
// time (read little-endian), each a multiply and a rotation a word, and are mixed at the end
// with the length; a word at a time, it checks a large table in a few milliseconds
// (bench/solver_figures.md).
std::uint64_t TableChecksum(std::span<const std::uint8_t> bytes);

// The file name under which the table of `tiles` on `shape` is kept, e.g. "4x4-1.2.3.tbl".
std::string TableFileName(const Shape& shape, std::span<const std::uint8_t> tiles);

std::vector<std::uint8_t> EncodeTableHeader(const PatternTable& table);

struct TableHeader {
    TableFileFault Fault = TableFileFault::None;
    int EntryBits = 0;             // meaningful only without a fault
    std::uint64_t PayloadSize = 0; // meaningful only without a fault
    std::uint64_t Checksum = 0;
};

// Checks the first TableFileHeaderSize bytes of a file (fewer when the file is shorter)
// against the table expected: `tiles` on `shape`.
TableHeader ReadTableHeader(std::span<const std::uint8_t> header, const Shape& shape,
                            std::span<const std::uint8_t> tiles);

} // namespace qx::solver
