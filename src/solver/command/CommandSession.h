// What every action of qx-solve works with once the command line is read: the console, the
// solver's context and the tables behind it.
#pragma once

#include "command/AnswerOutput.h"
#include "command/CommandLine.h"
#include "command/Console.h"
#include "command/LaterBuild.h"
#include "search/SolveContext.h"
#include "solve/SolveBoard.h"
#include "solve/SolveBudget.h"
#include "storage/TableStore.h"

#include <filesystem>
#include <optional>

namespace qx::solver {

struct CommandSession {
    const CommandLine& Line;
    Console& Out;
    const SolveContext& Context;
    const BoardAnswering& Answering;
    TableStore& Tables;
    // Standard output's width when it is a terminal; nothing when it is not.
    std::optional<int> OutputColumns;
    bool InputTerminal = false; // standard input is a terminal
    const LaterBuilding& Later;
    std::optional<std::filesystem::path> Cache; // the cache folder, when there is one
    SolveBudget Budget;                         // of each board over 16 cells

    // How the answers are written, as the command line and standard output say.
    OutputStyle Style() const;
    // The answer is out: the tables that a quicker set stood in for are built now, for the
    // positions after this one and for the next runs, by a process of their own that the
    // caller does not wait for (LeaveTablesForLater). The answers do not depend on them.
    void BuildForLater() const;
    // When `input` is standard input read from a terminal: the line that says what it waits
    // for.
    void HintBeforeReading(const CommandLine::Input& input) const;
};

} // namespace qx::solver
