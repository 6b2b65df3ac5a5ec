#include "command/CacheFolder.h"

namespace qx::solver {

std::optional<std::filesystem::path> CacheFolder(const CacheEnvironment& environment) {
    const auto absolute = [](const std::optional<std::string>& value) {
        return value && !value->empty() && std::filesystem::path(*value).is_absolute();
    };
    if (absolute(environment.XdgCacheHome)) {
        return std::filesystem::path(*environment.XdgCacheHome) / "qx";
    }
    if (absolute(environment.Home)) {
        return std::filesystem::path(*environment.Home) / ".cache" / "qx";
    }
    return std::nullopt;
}

} // namespace qx::solver
