// Files written whole or not at all under a temporary name, then put in place of the old.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace qx::solver {

// The temporary file of a replacement of NAME is ".NAME." and this many letters and digits,
// unique in its folder.
inline constexpr std::size_t UniqueLetterCount = 6;

// Writes `parts`, one after another, as the file `name` of the folder `folder`: whole under a
// temporary name in the same folder, then renamed over `name`, so that no reader ever sees half
// a file, and flushed to the disk. 0 when written, else the errno value of what failed; the
// temporary file is gone either way.
int ReplaceFile(const std::filesystem::path& folder, const std::string& name,
                std::span<const std::span<const std::uint8_t>> parts);

// Removes the temporary files of the replacements under way, and lets no replacement begin or
// end after it: for a process about to end on a signal. Safe to call from any thread at any time.
void RemoveUnfinishedReplacements();

// Whether this program may read, write and make files in `folder`: 0, else the errno value that
// says why not.
int FolderAccess(const std::filesystem::path& folder);

} // namespace qx::solver
