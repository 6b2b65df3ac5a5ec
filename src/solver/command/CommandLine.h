// What the command line of qx-solve asks for.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
        BadTimeLimit, // `Option` holds the value given, empty when none was
    };
    Action Wanted = Action::Solve;
    std::vector<std::string> Files;
    // --time-limit=SECONDS: boards over 16 cells are worked on for this long rather than for
    // the fixed work that makes their answers the same on every run.
    std::optional<std::chrono::milliseconds> TimeLimit;
    Fault Problem = Fault::None;
    std::string Option; // the unknown option, as given
};

// The longest time limit taken: a day.
inline constexpr std::chrono::milliseconds LongestTimeLimit = std::chrono::hours(24);

// Reads `args` (without the program's name) in order: the first of -h, --help, --version, an
// unknown option and a bad value decides. Every argument after "--", every one that does not
// start with '-' and "-" itself (standard input) is a file. The time limit is given as
// --time-limit=SECONDS or --time-limit SECONDS: a number of seconds up to LongestTimeLimit with
// at most three decimals after a point ("2", "0.5").
CommandLine ReadCommandLine(std::span<const std::string> args);

// The time that `text` gives in seconds, as --time-limit takes it; nothing when it is none.
std::optional<std::chrono::milliseconds> ReadSeconds(std::string_view text);

} // namespace qx::solver
