// What the command line of qx-solve asks for.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace qx::solver {

struct CommandLine {
    enum class Action {
        Solve,   // the files named
        Help,    // -h or --help
        Version, // --version
        Usage,   // a bad option or no file: `Problem` says which
    };
    enum class Fault {
        None,
        UnknownOption, // `Option`
        NoFile,
    };
    Action Wanted = Action::Solve;
    std::vector<std::string> Files;
    Fault Problem = Fault::None;
    std::string Option; // the unknown option, as given
};

// Reads `args` (without the program's name) in order: the first of -h, --help, --version and
// an unknown option decides. Every argument after "--", every one that does not start with
// '-' and "-" itself (standard input) is a file.
CommandLine ReadCommandLine(std::span<const std::string> args);

} // namespace qx::solver
