#include "command/InstalledTables.h"

#include "command/InstalledPaths.h"

#include <system_error>

namespace qx::solver {

std::filesystem::path InstalledTablesFolder(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    std::error_code ignored;
    if (std::filesystem::is_regular_file(folder / BuildTreeMark, ignored) &&
        std::filesystem::is_directory(folder / TablesFromBuiltPrograms, ignored)) {
        return (folder / TablesFromBuiltPrograms).lexically_normal();
    }
    return (folder / TablesFromPrograms).lexically_normal();
}

} // namespace qx::solver
