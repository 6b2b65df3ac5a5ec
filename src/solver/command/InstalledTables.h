// Where the tables installed with the program are, found from where the program is.
#pragma once

#include <filesystem>

namespace qx::solver {

// The folder where the tables installed with the program at `program` (its own path) are: found
// from where the program is rather than from a fixed prefix, so that an installation under any
// prefix, or unpacked anywhere, finds its own.
std::filesystem::path InstalledTablesFolder(const std::filesystem::path& program);

} // namespace qx::solver
