#include "command/SolveCommand.h"

#include "base/StopRequest.h"
#include "base/WorkerPool.h"
#include "command/CommandLine.h"
#include "command/PrintableName.h"
#include "command/SignalWatch.h"
#include "command/Texts.h"
#include "storage/TableFileWriting.h"
#include "storage/TableStore.h"

#include <exception>
#include <string>

namespace qx::solver {

namespace {

std::string UsageProblem(const CommandLine& line) {
    switch (line.Problem) {
    case CommandLine::Fault::UnknownOption:
        return texts::UnknownOption(line.Option);
    case CommandLine::Fault::BadTimeLimit:
        return texts::BadTimeLimit(line.Option);
    case CommandLine::Fault::NoFile:
    case CommandLine::Fault::None:
        break;
    }
    return texts::NoFile();
}

} // namespace

int RunSolveCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                    const SolveEnvironment& environment) {
    const CommandLine line = ReadCommandLine(args);
    Console console(out, err, environment.Console);
    switch (line.Wanted) {
    case CommandLine::Action::Help:
        return console.Result(texts::Help()) ? StatusSolved : StatusInternal;
    case CommandLine::Action::Version:
        return console.Result(texts::Version()) ? StatusSolved : StatusInternal;
    case CommandLine::Action::Usage:
        console.ErrorLines(texts::Usage(UsageProblem(line)));
        return StatusUsage;
    case CommandLine::Action::Solve:
        break;
    }

    // Raised on a signal: the searches and builds under way are told to stop, as the program
    // ends.
    StopRequest stop;
    WorkerPool& pool = ProcessWorkers();
    TableStore tables(
        {environment.InstalledTables, CacheFolder(environment.Cache)},
        [&console](const StoreNote& note) { console.Message(texts::StoreNoteText(note)); },
        [&console](const TableWork& work) { console.Tables(work); }, &pool,
        TableStore::MemoryBudget, StopToken(stop));
    // The signal ends the program without unwinding: nothing is left on the screen or in the
    // cache half done. The work under way is told to stop once the console is closed to what it
    // would still say.
    const SignalWatch::CleanUp cleanUp(environment.Signals, [&console, &stop] {
        console.Interrupted();
        stop.Raise();
        RemoveUnfinishedTableFiles();
    });
    const SolveContext context{
        tables, pool, [&console](const SearchStatus& status) { console.Searching(status); },
        StopToken(stop)};
    const BoardAnswering& answering =
        environment.Answering ? environment.Answering : BoardAnswering(AnswerBoard);
    // Boards over 16 cells get the same work on every run, unless a time is asked for.
    const SolveBudget budget = line.TimeLimit ? TimeBudget(*line.TimeLimit) : SolveBudget{};
    int status = StatusSolved;
    for (const std::string& file : line.Files) {
        console.BeginFile(file);
        const FileOutcome outcome = SolveFile(file, context, budget, answering);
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
            console.Message(texts::CannotBuildForLater(error));
        }
    }
    return status;
}

} // namespace qx::solver
