// File names on Windows: UTF-8 here, the UTF-16 of the system's wide calls there.
#include "base/FileName.h"
#include "base/Utf16.h"

namespace qx::solver {

std::filesystem::path PathOfName(std::string_view name) {
    return {Utf16Of(name)};
}

std::string NameOfPath(const std::filesystem::path& path) {
    return Utf8Of(path.native());
}

} // namespace qx::solver
