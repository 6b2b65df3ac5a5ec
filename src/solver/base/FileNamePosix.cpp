// File names on POSIX systems: the bytes the system keeps, as they are.
#include "base/FileName.h"

namespace qx::solver {

std::filesystem::path PathOfName(std::string_view name) {
    return {std::string(name)};
}

std::string NameOfPath(const std::filesystem::path& path) {
    return path.native();
}

} // namespace qx::solver
