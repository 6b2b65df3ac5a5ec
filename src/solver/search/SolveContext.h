#pragma once

#include "base/Progress.h"

#include <chrono>

namespace qx::solver {

class TableStore;
class WorkerPool;

// How long the search for a board over 16 cells may look for a proven shortest answer and then
// for shorter answers, counted from its start; the first answer, put together in stages, is
// completed whatever it takes (see SolveShort).
inline constexpr std::chrono::milliseconds ShortAnswerBudget{1000};

// What answering a board works with besides the board: the tables, the workers that share
// each search, and who hears how a long search is going.
struct SolveContext {
    TableStore& Tables;
    WorkerPool& Pool;
    SearchObserver Observer = {};
    std::chrono::milliseconds Budget = ShortAnswerBudget;
};

} // namespace qx::solver
