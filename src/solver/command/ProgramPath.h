// Where the running program is, as the system tells it.
#pragma once

#include <filesystem>
#include <optional>

namespace qx::solver {

// The path of the program file of this process, links followed; nothing when the system does
// not tell it.
std::optional<std::filesystem::path> ProgramPath();

} // namespace qx::solver
