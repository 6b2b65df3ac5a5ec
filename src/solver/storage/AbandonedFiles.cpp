#include "storage/AbandonedFiles.h"

#include "base/FileName.h"
#include "storage/TableFileWriting.h"
#include "storage/TableLock.h"

#include <optional>
#include <string>
#include <system_error>

namespace qx::solver {

void RemoveAbandonedFiles(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::optional<std::string> table =
            TemporaryTableFileOf(NameOfPath(entry->path().filename()));
        if (!table) {
            continue;
        }
        // Taken, the lock tells that no one writes the file now, and keeps anyone from starting;
        // a lock that holds nothing tells nothing, and the file stays.
        if (const std::optional<TableLock> lock = TableLock::TryTake(folder, *table);
            lock && lock->Held()) {
            std::error_code ignored;
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

} // namespace qx::solver
