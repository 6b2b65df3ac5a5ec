#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qx::solver {

// What the command line of qx-solve asks for.
struct CommandLine {
    enum class Action {
        Solve,   // the files named
        Help,    // -h or --help
        Version, // --version
        Usage,   // a bad option or no file: `Problem` says which
    };
    Action Wanted = Action::Solve;
    std::vector<std::string> Files;
    std::string Problem;
};

// Reads `args` (without the program's name) in order: the first of -h, --help, --version and
// an unknown option decides. Every argument after "--", every one that does not start with
// '-' and "-" itself (standard input) is a file.
CommandLine ReadCommandLine(std::span<const std::string> args);

std::string_view HelpText();

// "qx-solve (qx) 1.0.0.1\n".
std::string VersionText();

// The lines for standard error when the command line is not understood.
std::string UsageText(const std::string& problem);

} // namespace qx::solver
