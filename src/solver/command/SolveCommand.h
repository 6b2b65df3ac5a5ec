// qx-solve as a function: the command line in, the answers and messages out, the exit status back.
#pragma once

#include "command/CacheFolder.h"
#include "command/Console.h"
#include "command/FileSolver.h"
#include "command/LaterBuild.h"
#include "command/Program.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace qx::solver {

class SignalWatch;

struct SolveEnvironment {
    EnvironmentVariables Cache; // the variables that name the cache folder (CacheFolder)
    // The tables installed with the program (InstalledTablesFolder), when it was installed.
    std::optional<std::filesystem::path> InstalledTables;
    ConsoleSettings Console;
    BoardAnswering Answering;       // empty: AnswerBoard
    SignalWatch* Signals = nullptr; // told how to clean up on a signal, when given
    // Standard output's width when it is a terminal, where the moves are wrapped at it.
    std::optional<int> OutputColumns;
    bool InputTerminal = false; // standard input is a terminal: "-" says what it waits for
    LaterBuilding Later;        // empty: the tables for later are built by the run itself
};

// qx-solve with `args` (the command line without the program name): solves the positions
// named one after another, in order, prints each answer to `out` as soon as it is found and
// every problem to `err`, and returns the exit status; or checks moves, or makes a position.
// After each answer the tables that quicker ones stood in for are left to a process of their
// own (LeaveTablesForLater); a line that asks for a build for later (--build-later) is that
// process.
int RunSolveCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                    const SolveEnvironment& environment);

} // namespace qx::solver
