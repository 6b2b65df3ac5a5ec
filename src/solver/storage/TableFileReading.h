// A table file read and checked against the table expected.
#pragma once

#include "ByteSource.h"
#include "base/Shape.h"
#include "storage/TableFile.h"
#include "tables/PatternTable.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace qx::solver {

// What the bytes of a table file gave.
struct TableRead {
    std::optional<PatternTable> Table;           // when they hold the table expected, whole
    TableFileFault Fault = TableFileFault::None; // else why they do not
    bool ReadFailed = false;                     // or the source failed before their end
};

// Reads a table file from `read`: its header, checked against the table expected (`tiles` on
// `shape`), then the payload the header announces, which must end the file and match its
// checksum. No more is held than the table expected takes, whatever the header says.
TableRead ReadTableFile(const qx::ByteSource& read, const Shape& shape,
                        std::span<const std::uint8_t> tiles);

// What loading the table file at a path gave: the table, or why a file that is there was not
// used, Fault or Error (neither for a missing file).
struct TableLoading {
    std::optional<PatternTable> Table;
    TableFileFault Fault = TableFileFault::None;
    int Error = 0; // the errno value of an open or a read that failed

    bool Unusable() const { return Fault != TableFileFault::None || Error != 0; }
};

// Loads the table of `tiles` on `shape` from the file at `path`. A missing file is no problem:
// it gives neither a table nor a problem.
TableLoading LoadTableFile(const std::filesystem::path& path, const Shape& shape,
                           std::span<const std::uint8_t> tiles);

} // namespace qx::solver
