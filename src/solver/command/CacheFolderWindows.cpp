// The cache folder on Windows: qx in the user's local application data, %LOCALAPPDATA%.
#include "base/FileName.h"
#include "command/CacheFolder.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <objbase.h>
#include <shlobj.h>

namespace qx::solver {

namespace {

// The folder as the system keeps it for the user, for a process started without the variable.
std::optional<std::filesystem::path> KnownLocalAppData() {
    PWSTR folder = nullptr;
    std::optional<std::filesystem::path> path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &folder))) {
        path = std::filesystem::path(folder);
    }
    CoTaskMemFree(folder);
    return path;
}

} // namespace

std::optional<std::filesystem::path> CacheFolder(const EnvironmentVariables& environment) {
    // The variable comes first, so that it may name another folder, as XDG_CACHE_HOME does on
    // POSIX systems; a relative or empty value is ignored.
    if (const std::optional<std::string> value = environment("LOCALAPPDATA");
        value && !value->empty()) {
        if (const std::filesystem::path folder = PathOfName(*value); folder.is_absolute()) {
            return folder / "qx";
        }
    }
    if (const std::optional<std::filesystem::path> known = KnownLocalAppData()) {
        return *known / "qx";
    }
    return std::nullopt;
}

CacheFolderRule CacheFolderRuleOfSystem() {
    return CacheFolderRule::LocalAppData;
}

} // namespace qx::solver
