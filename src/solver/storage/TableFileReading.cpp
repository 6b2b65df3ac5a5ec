/*
 * Reads a table file front to back from a byte source and builds the table only once header,
 * length and checksum agree. ReadTableFile works on any source and tells a failed read from
 * unusable contents; LoadTableFile opens a path, passes its source on and turns a failed read into
 * an errno value. A source may deliver fewer bytes than asked, so reads go through ReadInto, which
 * repeats them.
 */
#include "storage/TableFileReading.h"

#include "base/InputFile.h"
#include "tables/TableBytes.h"

#include <cerrno>
#include <vector>

namespace qx::solver {

namespace {

// Fills `bytes` from `read`. The number of bytes it got: fewer at the end of the file, nothing
// when reading fails.
std::optional<std::size_t> ReadInto(const qx::ByteSource& read, std::span<std::uint8_t> bytes) {
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::int64_t count = read(bytes.subspan(got));
        // A count above what was asked for is taken as a failure too: added to `got`, it would
        // carry the next subspan past the end.
        if (count < 0 || static_cast<std::uint64_t>(count) > bytes.size() - got) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    return got;
}

} // namespace

TableRead ReadTableFile(const qx::ByteSource& read, const Shape& shape,
                        std::span<const std::uint8_t> tiles) {
    TableRead result;
    std::vector<std::uint8_t> header(TableFileHeaderSize);
    const std::optional<std::size_t> headerBytes = ReadInto(read, header);
    if (!headerBytes) {
        result.ReadFailed = true;
        return result;
    }
    // Cut to what was read, so that ReadTableHeader sees a short file as short and not as padded
    // with zeros.
    header.resize(*headerBytes);
    const TableHeader expected = ReadTableHeader(header, shape, tiles);
    if (expected.Fault != TableFileFault::None) {
        result.Fault = expected.Fault;
        return result;
    }
    // The size is that of the table expected, as ReadTableHeader checked.
    TableBytes payload(static_cast<std::size_t>(expected.PayloadSize));
    const std::optional<std::size_t> payloadBytes =
        ReadInto(read, std::span(payload.data(), payload.size()));
    // One byte more is asked for, and only after a whole payload, to learn whether the file goes
    // on. After a short or failed payload `extra` is 0, and the checks below go by `payloadBytes`.
    std::uint8_t after = 0;
    const std::optional<std::size_t> extra = payloadBytes == payload.size()
                                                 ? ReadInto(read, std::span(&after, 1))
                                                 : std::optional<std::size_t>{0};
    if (!payloadBytes || !extra) {
        result.ReadFailed = true;
    } else if (*payloadBytes < payload.size()) {
        result.Fault = TableFileFault::Truncated;
    } else if (*extra != 0) {
        result.Fault = TableFileFault::Oversized;
    } else if (TableChecksum(payload) != expected.Checksum) {
        result.Fault = TableFileFault::Damaged;
    } else {
        result.Table.emplace(shape, std::vector<std::uint8_t>(tiles.begin(), tiles.end()),
                             expected.EntryBits, std::move(payload));
    }
    return result;
}

TableLoading LoadTableFile(const std::filesystem::path& path, const Shape& shape,
                           std::span<const std::uint8_t> tiles) {
    TableLoading loading;
    const InputFile file(path);
    if (file.OpenError() != 0) {
        // A missing file leaves the result at its defaults: no table, no fault, no error.
        loading.Error = file.OpenError() == ENOENT ? 0 : file.OpenError();
        return loading;
    }
    int error = 0;
    TableRead read = ReadTableFile(file.Source(error), shape, tiles);
    if (read.ReadFailed) {
        // EIO stands in when the source failed without setting an error, so that a failed read is
        // not taken for a missing file.
        loading.Error = error != 0 ? error : EIO;
    } else {
        loading.Fault = read.Fault;
        loading.Table = std::move(read.Table);
    }
    return loading;
}

} // namespace qx::solver
