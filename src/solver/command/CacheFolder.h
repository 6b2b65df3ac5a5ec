#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qx::solver {

// What a program needs from its environment to find its cache.
struct CacheEnvironment {
    std::optional<std::string> XdgCacheHome;
    std::optional<std::string> Home;
};

// The folder of the tables: $XDG_CACHE_HOME/qx, else $HOME/.cache/qx. Relative or empty values
// are ignored, as the XDG base directory rules ask; nothing when neither gives a folder.
std::optional<std::filesystem::path> CacheFolder(const CacheEnvironment& environment);

} // namespace qx::solver
