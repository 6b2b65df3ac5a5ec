#include "command/BoardSolver.h"

#include "base/BoardSizes.h"
#include "search/OptimalSolver.h"
#include "search/Position.h"
#include "search/WaySearch.h"
#include "short/ShortSolver.h"

#include <stdexcept>

namespace qx::solver {

namespace {

// A position that the search guided by the Manhattan distance and linear conflicts answers
// within this many positions needs no table: a few milliseconds, less than reading the tables
// of a board of 16 cells takes. A position whose estimate is above TablelessEstimate seldom
// is (bench/short_figures.md), and is not tried, so that a run of far positions loses no time.
constexpr std::uint64_t TablelessNodes = 50'000;
constexpr int TablelessEstimate = 30;

} // namespace

Answer SolveBoard(int cols, int rows, std::span<const std::int32_t> cells,
                  const SolveContext& context) {
    const Answering answering = AnsweringFor(cols, rows);
    if (answering == Answering::Refused) {
        throw std::invalid_argument("board outside the sizes answered");
    }
    if (answering == Answering::Short) {
        return SolveShort(cols, rows, cells, context);
    }
    const Position start(cols, rows, cells);
    const Position goal = Position::Goal(cols, rows);
    if (ConflictEstimate(start, goal) > TablelessEstimate) {
        return SolveShortest(cols, rows, cells, context);
    }
    const WaySearchResult near = FindWay(start, goal, {.MaxNodes = TablelessNodes, .Observer = {}});
    if (near.Outcome == SearchOutcome::Found) {
        return {near.Tiles, true, 0, near.Nodes};
    }
    Answer answer = SolveShortest(cols, rows, cells, context);
    answer.Nodes += near.Nodes;
    return answer;
}

} // namespace qx::solver
