#pragma once

#include "base/Progress.h"

namespace qx::solver {

class TableStore;
class WorkerPool;

// What answering a board works with besides the board: the tables, the workers that share
// each search, and who hears how a long search is going.
struct SolveContext {
    TableStore& Tables;
    WorkerPool& Pool;
    SearchObserver Observer = {};
};

} // namespace qx::solver
