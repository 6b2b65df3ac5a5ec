// What the program was started with: the words of its command line and the variables of its
// environment, as the text the command reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::solver {

// The words of the command line after the program's name, from main's `argc` and `argv`: on
// POSIX systems the bytes as they come; on Windows the UTF-8 of the UTF-16 command line that the
// system keeps (main's own words are in the code page of the machine, which holds few scripts).
std::vector<std::string> CommandArguments(int argc, char** argv);

// The variable `name` of the environment: its bytes on POSIX systems, its UTF-8 on Windows;
// nothing for one not set.
std::optional<std::string> EnvironmentVariable(std::string_view name);

} // namespace qx::solver
