#include "command/InstalledTables.h"

#include "command/InstalledPaths.h"

namespace qx::solver {

std::filesystem::path InstalledTablesFolder(const std::filesystem::path& program) {
    return (program.parent_path() / TablesFromPrograms).lexically_normal();
}

} // namespace qx::solver
