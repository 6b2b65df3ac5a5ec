// Reads arbitrary files as qx-solve reads the table files of its cache and of its installed
// folder (ReadTableFile, the path LoadTableFile takes), against one of a few tables expected.
// A file is taken only when it is that table, whole: then its header, written again, is the
// file's own, and the table holds the rest of the file. The input's first byte chooses the
// table expected, the next two say how the file reads (see FuzzedFile.h).
#include "FuzzedFile.h"
#include "Outcomes.h"
#include "Require.h"
#include "storage/TableFile.h"
#include "storage/TableFileReading.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

using qx::solver::TableFileFault;

enum class Outcome {
    ReadFailed,
    Truncated,
    Foreign,
    OtherVersion,
    OtherContents,
    Oversized,
    Damaged,
    Loaded,
};

Outcomes<Outcome, 8> reached({"read-failed", "fault-truncated", "fault-foreign",
                              "fault-other-version", "fault-other-contents", "fault-oversized",
                              "fault-damaged", "loaded"});

struct Expected {
    int Cols;
    int Rows;
    std::vector<std::uint8_t> Tiles;
};

// Small tables of both entry widths, and one that qx-solve keeps for 4×4.
const std::array<Expected, 3> ExpectedTables = {{
    {2, 3, {1, 4}},
    {3, 3, {1, 2, 3}},
    {4, 4, {9, 10, 13}},
}};

Outcome FaultOutcome(TableFileFault fault) {
    switch (fault) {
    case TableFileFault::Truncated:
        return Outcome::Truncated;
    case TableFileFault::Foreign:
        return Outcome::Foreign;
    case TableFileFault::OtherVersion:
        return Outcome::OtherVersion;
    case TableFileFault::OtherContents:
        return Outcome::OtherContents;
    case TableFileFault::Oversized:
        return Outcome::Oversized;
    case TableFileFault::Damaged:
        return Outcome::Damaged;
    case TableFileFault::None:
        break;
    }
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    std::atexit([] { reached.Print(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const Expected& expected = ExpectedTables[input.empty() ? 0 : input[0] % ExpectedTables.size()];
    const qx::solver::Shape shape(expected.Cols, expected.Rows);
    FuzzedFile file(input.subspan(std::min<std::size_t>(input.size(), 1)));
    const std::span<const std::uint8_t> bytes = file.Bytes();

    qx::solver::TableRead read = qx::solver::ReadTableFile(file.Source(), shape, expected.Tiles);
    // A table, a fault or a failed read: one of them, and the read failed exactly when the file
    // did.
    Require(read.ReadFailed == file.Failed());
    Require(read.Table.has_value() + (read.Fault != TableFileFault::None) + read.ReadFailed == 1);
    // Never read beyond the header, the largest payload the table may have, and a byte to see
    // that the file ends.
    const std::size_t largest =
        qx::solver::PatternTable::PackedSize(shape, static_cast<int>(expected.Tiles.size()), 4);
    Require(file.Delivered() <= qx::solver::TableFileHeaderSize + largest + 1);
    if (read.ReadFailed) {
        reached.Note(Outcome::ReadFailed);
        return 0;
    }
    // A header at fault is told as such whatever follows it.
    const qx::solver::TableHeader header = qx::solver::ReadTableHeader(
        bytes.first(std::min(bytes.size(), qx::solver::TableFileHeaderSize)), shape,
        expected.Tiles);
    if (header.Fault != TableFileFault::None) {
        Require(read.Fault == header.Fault);
    }
    if (!read.Table) {
        reached.Note(FaultOutcome(read.Fault));
        return 0;
    }
    reached.Note(Outcome::Loaded);
    const qx::solver::PatternTable& table = *read.Table;
    Require(table.BoardShape() == shape);
    Require(std::ranges::equal(table.Tiles(), expected.Tiles));
    const std::vector<std::uint8_t> written = qx::solver::EncodeTableHeader(table);
    Require(bytes.size() == written.size() + table.Packed().size());
    Require(std::ranges::equal(written, bytes.first(written.size())));
    Require(std::ranges::equal(table.Packed(), bytes.subspan(written.size())));
    // Every entry can be read.
    for (std::uint64_t index = 0; index < table.EntryCount(); ++index) {
        Require(table.Entry(static_cast<std::uint32_t>(index)) <=
                qx::solver::PatternTable::MaxEntry);
    }
    return 0;
}
