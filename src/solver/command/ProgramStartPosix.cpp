// What the program was started with, on POSIX systems: the bytes as they come.
#include "command/ProgramStart.h"

#include <cstdlib>

namespace qx::solver {

std::vector<std::string> CommandArguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

std::optional<std::string> EnvironmentVariable(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace qx::solver
