// The tables a run leaves to be built after its answers: handed to a process of their own, which
// builds them at the lowest priority while the caller goes on, or else built by the run itself.
#pragma once

#include "command/CommandLine.h"
#include "tables/TableSet.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qx::solver {

class SignalWatch;
class TableStore;

// How long a run waits for the process it started to hold its locks (StartDetached): a start
// takes milliseconds, and a run is never held long by one that is slow to come.
inline constexpr std::chrono::seconds LaterStartPatience{2};

// How the tables left for later are built, as the program sets it up.
struct LaterBuilding {
    // Starts this program again with `args`, detached from this run and its caller, and returns
    // whether it started (StartDetached). Empty: the run builds the tables itself, after each
    // answer, as the caller waits.
    std::function<bool(const std::vector<std::string>& args)> Start;
    // In the process so started, once it holds the locks of its tables: the run that started it
    // may go on (TellStarterUnderWay).
    std::function<void()> UnderWay;
    // In the process so started, before its builds: the lowest priority
    // (LowerToBackgroundPriority). Empty: the priority stays.
    std::function<void()> Lower;
};

// The arguments of a build for later of the tables of `sets` into the cache folder `cache`, with
// `threads` workers when given: --build-later=CACHE, --threads=N, the tables' file names.
std::vector<std::string> LaterBuildArguments(const std::filesystem::path& cache,
                                             std::optional<unsigned> threads,
                                             const std::vector<TableSet>& sets);

// After an answer: the tables that `tables` was asked to build for later (TableStore::Want)
// handed to a process of their own, started by `building` with `cache` and `threads`; the sets
// so handed are returned. Without a way to start one, or when it cannot start, they are built
// here, and nothing is returned.
std::vector<TableSet> LeaveTablesForLater(TableStore& tables, const LaterBuilding& building,
                                          const std::optional<std::filesystem::path>& cache,
                                          std::optional<unsigned> threads);

// The process started so (CommandLine::Action::BuildLater): takes the locks of the tables of
// `line` that are in no folder (`installed` or the line's cache) and that no other run is
// building, says so (UnderWay), lowers its priority (Lower), builds them with the line's number
// of workers and writes them to the cache. A signal that ends it (`signals`) removes the table
// half written. The exit status: StatusUsage when a file named is no table of the searches.
int BuildTablesForLater(const CommandLine& line, const LaterBuilding& building,
                        const std::optional<std::filesystem::path>& installed,
                        SignalWatch* signals);

} // namespace qx::solver
