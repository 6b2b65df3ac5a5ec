#include "command/SolveCommand.h"

#include "base/PrintableName.h"
#include "base/SystemReason.h"
#include "base/WorkerPool.h"
#include "command/BoardSolver.h"
#include "command/CommandLine.h"
#include "command/SignalWatch.h"
#include "storage/TableFileWriting.h"
#include "storage/TableStore.h"

#include <exception>
#include <string>

namespace qx::solver {

int RunSolveCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                    const SolveEnvironment& environment) {
    const CommandLine line = ReadCommandLine(args);
    Console console(out, err, environment.Console);
    switch (line.Wanted) {
    case CommandLine::Action::Help:
        return console.Result(HelpText()) ? StatusSolved : StatusInternal;
    case CommandLine::Action::Version:
        return console.Result(VersionText()) ? StatusSolved : StatusInternal;
    case CommandLine::Action::Usage:
        console.ErrorLines(UsageText(line.Problem));
        return StatusUsage;
    case CommandLine::Action::Solve:
        break;
    }

    WorkerPool& pool = ProcessWorkers();
    TableStore tables(
        {environment.InstalledTables, CacheFolder(environment.Cache)},
        [&console](const std::string& note) { console.Message(note); },
        [&console](const TableWork& work) { console.Tables(work); }, &pool);
    // The signal ends the program without unwinding: nothing is left on the screen or in the
    // cache half done.
    const SignalWatch::CleanUp cleanUp(environment.Signals, [&console] {
        console.Interrupted();
        RemoveUnfinishedTableFiles();
    });
    const SolveContext context{
        tables, pool, [&console](const SearchStatus& status) { console.Searching(status); }};
    const BoardSolving& solve = environment.Solve ? environment.Solve : BoardSolving(SolveBoard);
    int status = StatusSolved;
    for (const std::string& file : line.Files) {
        console.BeginFile(file);
        const FileOutcome outcome = SolveFile(file, context, solve);
        console.EndFile();
        status |= outcome.Status;
        if (!outcome.Message.empty()) {
            console.Message(PrintableName(file) + ": " + outcome.Message);
        }
        // Once the answers cannot be written, the rest would be solved for nobody.
        if (!outcome.Answer.empty() && !console.Result(outcome.Answer)) {
            return status | StatusInternal;
        }
        // The answer is out: the tables that a quicker set stood in for are built now, for
        // the files after this one and for the next runs. The answers do not depend on them.
        try {
            tables.BuildWanted();
        } catch (const std::exception& error) {
            console.Message("не удалось построить таблицы на будущее: " + FailureReason(error));
        }
    }
    return status;
}

} // namespace qx::solver
