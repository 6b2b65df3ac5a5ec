// What the command line of qx-solve asks for.
#pragma once

#include "base/MoveNotation.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qx::solver {

struct CommandLine {
    enum class Action {
        Solve,   // the inputs named
        Check,   // --check: the moves given, made on the one position named
        New,     // --new: a position made and written to a file
        Help,    // -h or --help
        Version, // --version
        Usage,   // the command line is not understood: `Problem` says why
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

    Fault Problem = Fault::None;
    std::string Option; // the option at fault, as given (without a value after "=")
    std::string Value;
    std::string Other;
};

// Reads `args` (without the program's name) in order: the first of -h, --help, --version, an
// unknown option and an option whose value is missing or not taken decides. An option's value
// follows it as the next argument or after "=" (--moves=dirs), -p's also joined to it (-p1,2/.,3).
// Every argument after "--", every one that does not start with '-' and "-" itself (standard
// input) is a file; with --check the first of them is the position, unless a -p gives it, and
// the others are its moves.
CommandLine ReadCommandLine(std::span<const std::string> args);

} // namespace qx::solver
