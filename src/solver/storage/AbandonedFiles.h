// The temporary table files that killed runs left in the cache, removed.
#pragma once

#include <filesystem>

namespace qx::solver {

// Removes from the cache folder `folder` the temporary files of table writes that no live run
// is making: those whose table's lock (TableLock) no one holds, since a run holds it for as long
// as it builds and writes the table. Such files are left by runs that were killed.
void RemoveAbandonedFiles(const std::filesystem::path& folder);

} // namespace qx::solver
