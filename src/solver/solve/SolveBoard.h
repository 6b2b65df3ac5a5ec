// The solver's front door: a board and a budget in, a checked, replayed answer out.
#pragma once

#include "base/Answer.h"
#include "base/StopToken.h"
#include "search/SolveContext.h"
#include "solve/BoardCheck.h"
#include "solve/Replay.h"
#include "solve/SizePolicy.h"
#include "solve/SolveBudget.h"
#include "tables/TableSet.h"

#include <cstdint>
#include <functional>
#include <span>

namespace qx::solver {

// A board that SolveBoard has checked: one empty cell and the tiles 1 to n - 1, row by row, in
// an arrangement that reaches the goal, on a board of a size answered, and how it is answered.
struct CheckedBoard {
    int Cols = 0;
    int Rows = 0;
    std::span<const std::int32_t> Cells;
    Answering Way = Answering::Shortest;
};

// The answer for a checked board: shortest when `board.Way` says so, else found within `budget`
// (see AnswerWithinBudget). A position near the goal is answered by a search that needs no
// tables; the others by the tables' search, or the short answer. The observer of the context,
// when given, is called now and then from the searching threads, one call at a time.
Answer AnswerBoard(const CheckedBoard& board, const SolveContext& context, const StopToken& budget);

// What answers a checked board in SolveBoard: AnswerBoard, unless a test puts another in its place.
using BoardAnswering = std::function<Answer(const CheckedBoard& board, const SolveContext& context,
                                            const StopToken& budget)>;

// What SolveBoard made of a board.
struct SolvedBoard {
    enum class Verdict {
        Answered,    // Found holds the answer, which reaches the goal in its moves
        NotABoard,   // Faults says what keeps the cells from being one empty cell and the tiles
        Unsolvable,  // no moves bring the arrangement to the goal
        TooLarge,    // larger than the boards answered (AnsweringFor)
        WrongAnswer, // the answer found does not reach the goal (Replayed says where it fails): an
                     // internal fault, and Found is not to be given
    };
    Verdict Outcome = Verdict::Answered;
    ArrangementFaults Faults;
    Answer Found;
    Replay Replayed;
};

// The one entry to the solver, for the command and for any other caller: checks `cells` (row by
// row, on a board of `cols` x `rows`, any size the game loads), decides once how its size is
// answered, turns `budget` into a deadline or a work limit, answers it with `answering`, and
// presses the answer out on the game's own board before it gives it. Failures of the work itself
// (memory, a stop request) are thrown.
SolvedBoard SolveBoard(int cols, int rows, std::span<const std::int32_t> cells,
                       const SolveContext& context, const SolveBudget& budget = {},
                       const BoardAnswering& answering = AnswerBoard);

// The tables with which boards of `cols` x `rows`, of a size answered shortest, are answered:
// what the package installs, and what a build of the tables ahead of the first board makes.
TableSet TablesAnswering(int cols, int rows);

} // namespace qx::solver
