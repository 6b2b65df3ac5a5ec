// Where qx-solve keeps the tables it builds: under the user's cache folder, as the system has it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qx::solver {

// The variables of the environment the program runs in, by name: nothing for one not set.
using EnvironmentVariables = std::function<std::optional<std::string>(std::string_view name)>;

// The folder of the tables, in the cache folder that `environment` names by the system's rule
// (CacheFolderPosix.cpp: $XDG_CACHE_HOME/qx, else $HOME/.cache/qx; CacheFolderWindows.cpp:
// %LOCALAPPDATA%\qx, else qx in the folder the system keeps for it); nothing when it names none.
std::optional<std::filesystem::path> CacheFolder(const EnvironmentVariables& environment);

// Which rule CacheFolder follows here, for the texts that tell the user where the cache is.
enum class CacheFolderRule {
    Xdg,          // XDG_CACHE_HOME, else HOME
    LocalAppData, // LOCALAPPDATA, else the system's own folder of local application data
};
CacheFolderRule CacheFolderRuleOfSystem();

} // namespace qx::solver
