// What the command line of qx-solve asks for.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qx::solver {

// The most workers --threads may ask for.
inline constexpr unsigned MaxThreads = 256;

struct CommandLine {
    enum class Action {
        Solve,   // the files named
        Help,    // -h or --help
        Version, // --version
        Usage,   // a bad option or no file: `Problem` says which
        // --build-later=FOLDER, which no help tells of: builds the table files named (`Files`)
        // into the cache folder `LaterCache`, for later runs, in a process that a run started
        // to build them after it has ended (LaterBuild.h).
        BuildLater,
    };
    enum class Fault {
        None,
        UnknownOption, // `Option`
        NoFile,
        BadThreads, // --threads without a number from 1 to MaxThreads: `Option` is what was given
    };
    Action Wanted = Action::Solve;
    std::vector<std::string> Files;
    Fault Problem = Fault::None;
    std::string Option;               // the unknown option, as given
    std::optional<unsigned> Threads;  // --threads N: the workers of the searches and builds
    std::filesystem::path LaterCache; // of BuildLater
};

// Reads `args` (without the program's name) in order: the first of -h, --help, --version, an
// unknown option and a bad --threads decides. Every argument after "--", every one that does not
// start with '-' and "-" itself (standard input) is a file. `--threads N` and `--threads=N` take
// a number from 1 to MaxThreads.
CommandLine ReadCommandLine(std::span<const std::string> args);

} // namespace qx::solver
