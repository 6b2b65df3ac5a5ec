// A table file written whole or not at all, and its temporary files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qx::solver {

// Writes `header`, then `payload`, as the file `name` of `folder` (made when missing): whole
// under a temporary name in the same folder (see TemporaryTableFileOf), then renamed into
// place, so that no reader ever sees half a table. 0 when written, else the errno value of
// what failed; the temporary file is gone either way.
int WriteTableFile(const std::filesystem::path& folder, const std::string& name,
                   std::span<const std::uint8_t> header, std::span<const std::uint8_t> payload);

// The table file whose write the temporary file `file` (a name in the folder) belongs to, or
// nothing when it is no such file.
std::optional<std::string> TemporaryTableFileOf(std::string_view file);

// Removes the temporary files of the writes under way, and lets no write begin or end after
// it: for a process about to end on a signal. Safe to call from any thread at any time.
void RemoveUnfinishedTableFiles();

} // namespace qx::solver
