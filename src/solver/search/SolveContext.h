// What answering a board works with besides the board itself.
#pragma once

#include "base/SearchStatus.h"
#include "base/StopToken.h"

namespace qx::solver {

class TableStore;
class WorkerPool;

// The tables, the workers that share each search, who hears how a long search is going, and the
// request to stop everything (Ctrl-C): the searches that prove an answer shortest run until
// they are done or that says stop. A budget for a board answered short is handed apart from it.
struct SolveContext {
    TableStore& Tables;
    WorkerPool& Pool;
    SearchObserver Observer = {};
    StopToken Stop = {};
};

} // namespace qx::solver
