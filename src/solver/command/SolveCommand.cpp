#include "command/SolveCommand.h"

#include "base/StopRequest.h"
#include "base/WorkerPool.h"
#include "command/CommandLine.h"
#include "command/LaterBuild.h"
#include "command/PrintableName.h"
#include "command/SignalWatch.h"
#include "command/Texts.h"
#include "storage/TableFileWriting.h"
#include "storage/TableStore.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace qx::solver {

namespace {

std::string UsageProblem(const CommandLine& line) {
    switch (line.Problem) {
    case CommandLine::Fault::UnknownOption:
        return texts::UnknownOption(line.Option);
    case CommandLine::Fault::BadThreads:
        return texts::BadThreads(line.Option);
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
    case CommandLine::Action::BuildLater:
        return BuildTablesForLater(line, environment.Later, environment.InstalledTables,
                                   environment.Signals);
    case CommandLine::Action::Solve:
        break;
    }

    // Raised on a signal: the searches and builds under way are told to stop, as the program
    // ends.
    StopRequest stop;
    std::optional<WorkerPool> ownWorkers;
    WorkerPool& pool = line.Threads ? ownWorkers.emplace(*line.Threads) : ProcessWorkers();
    const std::optional<std::filesystem::path> cache = CacheFolder(environment.Cache);
    TableStore tables(
        {environment.InstalledTables, cache},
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
    int status = StatusSolved;
    for (const std::string& file : line.Files) {
        console.BeginFile(file);
        const FileOutcome outcome = SolveFile(file, context, answering);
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
        // the files after this one and for the next runs, by a process of their own that the
        // caller does not wait for. The answers do not depend on them.
        try {
            for (const TableSet& set :
                 LeaveTablesForLater(tables, environment.Later, cache, line.Threads)) {
                console.Note(texts::BuildingInBackground(set.Board, set.Which));
            }
        } catch (const std::exception& error) {
            console.Message(texts::CannotBuildForLater(error));
        }
    }
    return status;
}

} // namespace qx::solver
