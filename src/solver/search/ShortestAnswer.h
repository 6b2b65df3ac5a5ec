// The answer proven shortest for a board of at most 16 cells, by the tables' search.
#pragma once

#include "base/Answer.h"
#include "search/Heuristic.h"
#include "search/IterativeDeepening.h"
#include "search/SolveContext.h"
#include "tables/TableSet.h"

#include <cstdint>
#include <functional>
#include <span>

namespace qx::solver {

// Which tables guide the search.
enum class TableChoice {
    Own,    // the board's own set (OwnTables)
    Beside, // a smaller set, for a board solved while other tables are held (TablesBeside)
};

// Whether the search for a shortest solution takes boards of `cols` x `rows`: those of at most
// MaxCellsShortest cells, which its tables serve.
bool ShortestSearchTakes(int cols, int rows);

// The tables it reads for boards of `cols` x `rows`: those of the board's wide form, in which a
// tall board is searched, reflected about its main diagonal, so that one set serves both.
TableSet ShortestSearchTables(int cols, int rows, TableChoice choice = TableChoice::Own);

// Makes the heuristic of a search when the search comes to it, leasing its tables only then.
using HeuristicMaker = std::function<Heuristic()>;

// The search for a shortest way from `position` guided by the heuristic `quick` makes, when
// given, which gives up after `quickNodes` nodes; when it gives up, or without it, the search
// guided by `full`'s, as far as `settings` let it go. The first heuristic is let go before the
// second is made, so that its tables may make room for the other's.
Solution SearchQuickThenFull(const Cells& position, const SearchSettings& settings,
                             const HeuristicMaker& quick, std::uint64_t quickNodes,
                             const HeuristicMaker& full);

// The shortest solution of `cells` (row by row) on a board of `cols` x `rows` that the search
// takes (ShortestSearchTakes), which the caller has checked: one empty cell and the tiles 1 to
// n - 1, in an arrangement that has a solution. Once the context's stop token says stop, it
// ends with StopToken::Stopped.
Answer ShortestAnswer(int cols, int rows, std::span<const std::int32_t> cells,
                      const SolveContext& context, TableChoice choice = TableChoice::Own);

} // namespace qx::solver
