#include "solve/SolveBoard.h"

#include "base/Solvability.h"
#include "base/WorkBudget.h"
#include "search/Position.h"
#include "search/ShortestAnswer.h"
#include "search/WaySearch.h"
#include "short/AnswerWithinBudget.h"

#include <chrono>
#include <optional>

namespace qx::solver {

namespace {

// A position that the search guided by the Manhattan distance and linear conflicts answers
// within this many positions needs no table: a few milliseconds, less than reading the tables
// of a board of 16 cells takes. A position whose estimate is above TablelessEstimate seldom
// is (bench/short_figures.md), and is not tried, so that a run of far positions loses no time.
constexpr std::uint64_t TablelessNodes = 50'000;
constexpr int TablelessEstimate = 30;

} // namespace

Answer AnswerBoard(const CheckedBoard& board, const SolveContext& context,
                   const StopToken& budget) {
    const auto [cols, rows, cells, way] = board;
    if (way == Answering::Short) {
        return AnswerWithinBudget(cols, rows, cells, context, budget);
    }
    const Position start(cols, rows, cells);
    const Position goal = Position::Goal(cols, rows);
    if (ConflictEstimate(start, goal) > TablelessEstimate) {
        return ShortestAnswer(cols, rows, cells, context);
    }
    const WaySearchResult near =
        FindWay(start, goal, {.NodeLimit = TablelessNodes, .Stop = context.Stop, .Observer = {}});
    if (near.Outcome == SearchOutcome::Found) {
        return {near.Tiles, static_cast<int>(near.Tiles.size()), near.Nodes};
    }
    Answer answer = ShortestAnswer(cols, rows, cells, context);
    answer.Nodes += near.Nodes;
    return answer;
}

SolvedBoard SolveBoard(int cols, int rows, std::span<const std::int32_t> cells,
                       const SolveContext& context, const SolveBudget& budget,
                       const BoardAnswering& answering) {
    SolvedBoard solved;
    solved.Faults = CheckArrangement(cells);
    if (solved.Faults.Any()) {
        solved.Outcome = SolvedBoard::Verdict::NotABoard;
        return solved;
    }
    if (!IsSolvable(cols, rows, cells)) {
        solved.Outcome = SolvedBoard::Verdict::Unsolvable;
        return solved;
    }
    const Answering way = AnsweringFor(cols, rows);
    if (way == Answering::Refused) {
        solved.Outcome = SolvedBoard::Verdict::TooLarge;
        return solved;
    }
    std::optional<WorkBudget> work;
    StopToken allowance = context.Stop;
    if (budget.Work != 0) {
        allowance = allowance.Within(work.emplace(budget.Work));
    } else {
        allowance = allowance.Until(std::chrono::steady_clock::now() + budget.Time);
    }
    solved.Found = answering({cols, rows, cells, way}, context, allowance);
    solved.Replayed = ReplayOnBoard(cols, rows, cells, solved.Found.Tiles);
    if (!solved.Replayed.Legal || !solved.Replayed.Solved) {
        solved.Outcome = SolvedBoard::Verdict::WrongAnswer;
    }
    return solved;
}

TableSet TablesAnswering(int cols, int rows) {
    return ShortestSearchTables(cols, rows);
}

} // namespace qx::solver
