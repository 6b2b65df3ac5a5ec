// The cache folder on POSIX systems, by the XDG base directory rules.
#include "command/CacheFolder.h"

namespace qx::solver {

std::optional<std::filesystem::path> CacheFolder(const EnvironmentVariables& environment) {
    // Relative or empty values are ignored, as the rules ask.
    const auto absolute = [&](std::string_view name) -> std::optional<std::filesystem::path> {
        const std::optional<std::string> value = environment(name);
        if (value && !value->empty() && std::filesystem::path(*value).is_absolute()) {
            return std::filesystem::path(*value);
        }
        return std::nullopt;
    };
    if (const auto cache = absolute("XDG_CACHE_HOME")) {
        return *cache / "qx";
    }
    if (const auto home = absolute("HOME")) {
        return *home / ".cache" / "qx";
    }
    return std::nullopt;
}

CacheFolderRule CacheFolderRuleOfSystem() {
    return CacheFolderRule::Xdg;
}

} // namespace qx::solver
