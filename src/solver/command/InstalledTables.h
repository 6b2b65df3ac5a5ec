// Where the tables installed with the program are, found from where the program is; in the build
// tree, the tables it made for the package.
#pragma once

#include <filesystem>

namespace qx::solver {

// The folder where the tables installed with the program at `program` (its own path) are: found
// from where the program is rather than from a fixed prefix, so that an installation under any
// prefix, or unpacked anywhere, finds its own. A program in the build tree that made it (the
// tree's CMakeCache.txt is where the build put it) reads the tables that tree made for the
// package, when it has made them; an installed program has no such file beside it.
std::filesystem::path InstalledTablesFolder(const std::filesystem::path& program);

} // namespace qx::solver
