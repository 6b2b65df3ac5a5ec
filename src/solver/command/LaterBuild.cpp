/*
 * Moves table building out of a run that has already answered and into a second process. In the
 * run, LeaveTablesForLater takes the wanted sets from the store, turns them into arguments and
 * starts the process; there BuildTablesForLater gets the file names back as the line's inputs and
 * wants them in a store of its own. The sets travel as file names, so what FileNamesOf writes must
 * be what WantFiles accepts. When no process starts, the same names go back into the run's own
 * store.
 */
#include "command/LaterBuild.h"

#include "base/FileName.h"
#include "base/WorkerPool.h"
#include "command/Program.h"
#include "command/SignalWatch.h"
#include "storage/TableFile.h"
#include "storage/TableFileWriting.h"
#include "storage/TableStore.h"

#include <algorithm>
#include <iterator>

namespace qx::solver {

namespace {

std::vector<std::string> FileNamesOf(const std::vector<TableSet>& sets) {
    std::vector<std::string> files;
    for (const TableSet& set : sets) {
        std::ranges::transform(set.Layout.Patterns, std::back_inserter(files),
                               [&set](const std::vector<std::uint8_t>& tiles) {
                                   return TableFileName(set.Board, tiles);
                               });
    }
    return files;
}

} // namespace

std::vector<std::string> LaterBuildArguments(const std::filesystem::path& cache,
                                             std::optional<unsigned> threads,
                                             const std::vector<TableSet>& sets) {
    std::vector<std::string> args{"--build-later=" + NameOfPath(cache)};
    if (threads) {
        args.push_back("--threads=" + std::to_string(*threads));
    }
    // The names never start with '-': each is a board's size first.
    std::vector<std::string> files = FileNamesOf(sets);
    args.insert(args.end(), std::make_move_iterator(files.begin()),
                std::make_move_iterator(files.end()));
    return args;
}

std::vector<TableSet> LeaveTablesForLater(TableStore& tables, const LaterBuilding& building,
                                          const std::optional<std::filesystem::path>& cache,
                                          std::optional<unsigned> threads) {
    if (!building.Start || !cache) {
        tables.BuildWanted();
        return {};
    }
    std::vector<TableSet> handed = tables.HandOverWanted();
    // With nothing wanted this returns before Start is called, so no process is started without
    // tables to build.
    if (handed.empty() || building.Start(LaterBuildArguments(*cache, threads, handed))) {
        return handed;
    }
    // No process of their own: built here, as the caller waits, rather than never.
    tables.WantFiles(FileNamesOf(handed));
    tables.BuildWanted();
    return {};
}

int BuildTablesForLater(const CommandLine& line, const LaterBuilding& building,
                        const std::optional<std::filesystem::path>& installed,
                        SignalWatch* signals) {
    // The workers start before the priority is lowered, which lowers theirs too.
    WorkerPool workers(line.Threads.value_or(0));
    // The pool is declared before the store, which gets its address, so that it is destroyed after
    // it.
    TableStore tables(
        {installed, line.LaterCache}, [](const StoreNote&) {}, {}, &workers);
    std::vector<std::string> files;
    std::ranges::transform(line.Inputs, std::back_inserter(files),
                           [](const CommandLine::Input& input) { return input.Text; });
    // A bad name ends the process here, before UnderWay is called or any build begins.
    if (!tables.WantFiles(files)) {
        return StatusUsage;
    }
    const SignalWatch::CleanUp cleanUp(signals, [] { RemoveUnfinishedTableFiles(); });
    tables.BuildWanted([&building] {
        // The starter is told first: it is waiting, and would wait longer on a process whose
        // priority had already dropped.
        if (building.UnderWay) {
            building.UnderWay();
        }
        if (building.Lower) {
            building.Lower();
        }
    });
    return StatusSolved;
}

} // namespace qx::solver
