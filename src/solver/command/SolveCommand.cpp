#include "command/SolveCommand.h"

#include "base/StopRequest.h"
#include "base/WorkerPool.h"
#include "command/CommandLine.h"
#include "command/CommandSession.h"
#include "command/FileSolver.h"
#include "command/InputReading.h"
#include "command/LaterBuild.h"
#include "command/MoveCheck.h"
#include "command/NewPosition.h"
#include "command/SignalWatch.h"
#include "command/Texts.h"
#include "storage/TableFileWriting.h"
#include "storage/TableStore.h"

#include <filesystem>
#include <optional>
#include <string>

namespace qx::solver {

namespace {

// Solves every position the inputs named hold, one after another, in order.
int SolveInputs(const CommandSession& session) {
    const OutputStyle style = session.Style();
    int status = StatusSolved;
    int typed = 0;
    bool written = true;
    for (const CommandLine::Input& input : session.Line.Inputs) {
        typed += input.Typed ? 1 : 0;
        session.HintBeforeReading(input);
        ReadInput(input, typed, session.Line.AsText, [&](const InputPosition& position) {
            // Once the answers cannot be written, the rest would be solved for nobody.
            if (!written) {
                return;
            }
            session.Out.BeginPosition(texts::PositionNameText(position.Name));
            const FileOutcome outcome =
                SolvePosition(position, session.Context, session.Budget, session.Answering, style);
            session.Out.EndFile();
            status |= outcome.Status;
            if (!outcome.Message.empty()) {
                session.Out.Message(outcome.Message);
            }
            if (!outcome.Answer.empty() && !session.Out.Result(outcome.Answer)) {
                written = false;
                return;
            }
            session.BuildForLater();
        });
        if (!written) {
            return status | StatusInternal;
        }
    }
    return status;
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
        console.ErrorLines(texts::Usage(texts::CommandLineProblem(line)));
        return StatusUsage;
    case CommandLine::Action::BuildLater:
        return BuildTablesForLater(line, environment.Later, environment.InstalledTables,
                                   environment.Signals);
    case CommandLine::Action::Solve:
    case CommandLine::Action::Check:
    case CommandLine::Action::New:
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
    // Boards over 16 cells get the same work on every run, unless a time is asked for.
    const SolveBudget budget = line.TimeLimit ? TimeBudget(*line.TimeLimit) : SolveBudget{};
    const CommandSession session{line,
                                 console,
                                 context,
                                 answering,
                                 tables,
                                 environment.OutputColumns,
                                 environment.InputTerminal,
                                 environment.Later,
                                 cache,
                                 budget};
    switch (line.Wanted) {
    case CommandLine::Action::Check:
        return CheckMoves(session);
    case CommandLine::Action::New:
        return MakeNewPosition(session);
    default:
        return SolveInputs(session);
    }
}

} // namespace qx::solver
