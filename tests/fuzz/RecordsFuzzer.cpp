// Feeds arbitrary bytes to the records-file reader. Whatever table it accepts is written back
// out and read again, which must give the very same table.
#include "Records.h"
#include "Require.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<qx::TRecordEntry> table = qx::DecodeRecords(std::span(data, size));
    Require(table.size() <= static_cast<std::size_t>(qx::MaxRecords));

    std::size_t expectedSize = 0;
    for (const qx::TRecordEntry& entry : table) {
        Require(qx::RecordName(entry).size() <= qx::MaxRecordNameLength);
        expectedSize += qx::RecordName(entry).size() + 5;
    }

    const std::vector<std::uint8_t> bytes = qx::EncodeRecords(table);
    Require(bytes.size() == expectedSize);
    Require(qx::DecodeRecords(bytes) == table);
    return 0;
}
