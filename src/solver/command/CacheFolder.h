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
// (CacheFolderPosix.cpp: $XDG_CACHE_HOME/qx, else $HOME/.cache/qx); nothing when it names none.
std::optional<std::filesystem::path> CacheFolder(const EnvironmentVariables& environment);

} // namespace qx::solver
