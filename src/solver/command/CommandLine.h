// What the command line of qx-solve asks for.
#pragma once

#include "base/MoveNotation.h"

#include <chrono>
#include <cstdint>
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
        Solve,   // the inputs named
        Check,   // --check: the moves given, made on the one position named
        New,     // --new: a position made and written to a file
        Help,    // -h or --help
        Version, // --version
        Usage,   // the command line is not understood: `Problem` says why
        // --build-later=FOLDER, which no help tells of: builds the table files named (the
        // names of `Inputs`) into the cache folder `LaterCache`, for later runs, in a process
        // that a run started to build them after it has ended (LaterBuild.h).
        BuildLater,
    };
    enum class Fault {
        None,
        UnknownOption, // `Option`
        MissingValue,  // `Option` takes a value, and none followed
        BadValue,      // `Option` does not take `Value`
        NotTogether,   // `Option` cannot be given with `Other`
        OnlyWith,      // `Option` means something only with `Other`
        NoFile,        // nothing to solve
        NoPosition,    // --check without a position
        OnePosition,   // --check with more than one -p
        NoNewFile,     // --new without the file to write
        NewFiles,      // --new with more than one file (`Value` is the second)
        BadThreads,    // --threads without a number from 1 to MaxThreads (`Value`)
        BadTimeLimit,  // --time-limit without a time it takes (`Value`, empty when none)
    };
    // A position to answer: a file named (read as a saved game, or as text with --text), or
    // one typed after -p.
    struct Input {
        bool Typed = false;
        std::string Text; // the file's name ("-": standard input), or the position typed
    };
    enum class Showing {
        None,
        Start,     // --show: the starting board
        EveryMove, // --show=all: and the board after each move
    };

    Action Wanted = Action::Solve;
    std::vector<Input> Inputs; // in the order named; for --check, the one position
    bool AsText = false;       // --text: the files are positions written as text
    MoveNotation Notation = MoveNotation::Tiles; // --moves
    Showing Show = Showing::None;
    bool Json = false;              // --json: one JSON object per answer
    std::vector<std::string> Moves; // --check: the arguments after the position
    // --new COLSxROWS [--seed N] [--distance N] FILE
    int NewCols = 0;
    int NewRows = 0;
    std::optional<std::uint64_t> Seed;
    std::optional<int> Distance;
    std::string NewFile;
    std::optional<unsigned> Threads;  // --threads N: the workers of the searches and builds
    std::filesystem::path LaterCache; // of BuildLater
    // --time-limit=SECONDS: boards over 16 cells are worked on for this long rather than for
    // the fixed work that makes their answers the same on every run.
    std::optional<std::chrono::milliseconds> TimeLimit;

    Fault Problem = Fault::None;
    std::string Option; // the option at fault, as given (without a value after "=")
    std::string Value;
    std::string Other;
};

// The longest time limit taken: a day.
inline constexpr std::chrono::milliseconds LongestTimeLimit = std::chrono::hours(24);

// Reads `args` (without the program's name) in order: the first of -h, --help, --version, an
// unknown option and an option whose value is missing or not taken decides. An option's value
// follows it as the next argument or after "=" (--moves=dirs), -p's also joined to it (-p1,2/.,3).
// Every argument after "--", every one that does not start with '-' and "-" itself (standard
// input) is a file; with --check the first of them is the position, unless a -p gives it, and
// the others are its moves.
// `--threads N` and `--threads=N` take a number from 1 to MaxThreads; `--time-limit SECONDS` and
// `--time-limit=SECONDS` a number of seconds up to LongestTimeLimit with at most three decimals
// after a point ("2", "0.5").
CommandLine ReadCommandLine(std::span<const std::string> args);

// The time that `text` gives in seconds, as --time-limit takes it; nothing when it is none.
std::optional<std::chrono::milliseconds> ReadSeconds(std::string_view text);

} // namespace qx::solver
