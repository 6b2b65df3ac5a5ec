// The program's own path on Linux: the link /proc/self/exe.
#include "command/ProgramPath.h"

#include <system_error>

namespace qx::solver {

std::optional<std::filesystem::path> ProgramPath() {
    std::error_code unknown;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (unknown) {
        return std::nullopt;
    }
    return program;
}

} // namespace qx::solver
