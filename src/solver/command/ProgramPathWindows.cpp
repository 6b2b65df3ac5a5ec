// The program's own path on Windows: the module file of the process, however long its path.
#include "command/ProgramPath.h"

#include <string>
#include <windows.h>

namespace qx::solver {

std::optional<std::filesystem::path> ProgramPath() {
    // Windows' longest path, in UTF-16 units.
    constexpr std::size_t Longest = 32768;
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::nullopt;
        }
        // A path that fills the buffer was cut short.
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path);
        }
        if (path.size() >= Longest) {
            return std::nullopt;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace qx::solver
