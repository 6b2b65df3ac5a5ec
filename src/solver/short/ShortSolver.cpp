#include "short/ShortSolver.h"

#include "base/BoardSizes.h"
#include "search/Heuristic.h"
#include "search/OptimalSolver.h"
#include "short/FrameSearch.h"
#include "short/Grid.h"
#include "short/LinePeeling.h"
#include "short/PathShortening.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace qx::solver {

namespace {

// Pieces of a 5 x 5 board's way are shortened where they can be. Over the published positions
// (qx_short_bench), pieces of up to 24 moves took the whole length to 1.153 times the
// shortest; up to 48 moves, to 1.140, for about a tenth of a second more. Longer pieces run
// out of nodes more often than they find a shorter way.
constexpr ShorteningLimits Shortening{48, 1'000'000};

// The searches for a 5 x 5 board's frame, tried in turn until one finds it: the larger the
// weight, the sooner the search ends and the longer the placement. Over the published
// positions (qx_short_bench), a weight of 2 finds the frame within its budget in most; going
// on for shorter placements then takes the whole length from about 1.17 to 1.15 times the
// shortest, for about half a second more. Keeping placements up to six moves longer than the
// shortest found rather than four gains a little more (1.153 to 1.152), for little time.
constexpr std::array<StageSearchLimits, 3> FrameAttempts{{
    {.WeightTenths = 20,
     .MaxPlacements = 256,
     .Slack = 6,
     .MaxNodes = 600'000,
     .MoreNodes = 600'000},
    {.WeightTenths = 25,
     .MaxPlacements = 256,
     .Slack = 6,
     .MaxNodes = 600'000,
     .MoreNodes = 200'000},
    {.WeightTenths = 30,
     .MaxPlacements = 256,
     .Slack = 6,
     .MaxNodes = 2'000'000,
     .MoreNodes = 200'000},
}};

// The cells of a 5 x 5 position as the game stores them.
std::vector<std::int32_t> FrameValues(const Cells& cells) {
    constexpr std::ptrdiff_t FrameCells = std::ptrdiff_t{FrameSide} * FrameSide;
    return {cells.begin(), cells.begin() + FrameCells};
}

Cells AsCells(std::span<const std::int32_t> values) {
    Cells cells{};
    std::copy(values.begin(), values.end(), cells.begin());
    return cells;
}

// Solves `part`, a board the optimal search answers, on its own and presses its solution.
void FinishOptimally(Grid& grid, const SubBoard& part, const SolveContext& context,
                     Answer& answer) {
    const std::vector<std::int32_t> cells = SubBoardCells(grid, part);
    const Answer finish = SolveShortest(part.Cols, part.Rows, cells, context);
    PressInSubBoard(grid, part, finish.Tiles);
    answer.Nodes += finish.Nodes;
}

// Solves `part`, a 5 x 5 board: its frame, then the 4 x 4 board left.
void FinishFrameBoard(Grid& grid, const SubBoard& part, const SolveContext& context,
                      Answer& answer) {
    const FrameTables frame = StageTables(context.Tables);
    const std::array<const PatternTable*, 2> frameTables{frame.Row.get(), frame.Column.get()};
    const Cells start = AsCells(SubBoardCells(grid, part));
    StageSearchResult placed;
    for (const StageSearchLimits& limits : FrameAttempts) {
        placed = PlaceGroup(start, frameTables, 0, limits, context.Observer);
        answer.Nodes += placed.Nodes;
        if (!placed.Placements.empty()) {
            break;
        }
    }
    struct Candidate {
        const StagePlacement* Placement = nullptr;
        std::vector<std::int32_t> Inner;
        int Bound = 0;
    };
    const SubBoard inner{1, 1, FrameSide - 1, FrameSide - 1};
    // The 4 x 4 tables share the memory with the frame's.
    const Shape innerShape(inner.Cols, inner.Rows);
    const Heuristic innerBound = HeuristicFor(context.Tables, innerShape, LayoutBeside(innerShape));
    std::vector<Candidate> candidates;
    for (const StagePlacement& placement : placed.Placements) {
        const Grid after(FrameSide, FrameSide, FrameValues(placement.After));
        Candidate candidate{&placement, SubBoardCells(after, inner), 0};
        candidate.Bound = static_cast<int>(placement.Tiles.size()) +
                          innerBound.Estimate(AsCells(candidate.Inner));
        candidates.push_back(std::move(candidate));
    }
    if (candidates.empty()) {
        // Too long a search: the frame goes home line by line instead.
        const SubBoard rest = PeelLines(
            grid, part, [](int cols, int rows) { return cols < FrameSide && rows < FrameSide; });
        FinishOptimally(grid, rest, context, answer);
        return;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.Bound < b.Bound; });

    // Solved in the order of their bounds, until no bound left can beat the best found.
    const Candidate* best = nullptr;
    Answer bestInner;
    std::size_t bestLength = std::numeric_limits<std::size_t>::max();
    for (const Candidate& candidate : candidates) {
        if (static_cast<std::size_t>(candidate.Bound) >= bestLength) {
            break;
        }
        Answer solved =
            SolveShortest(inner.Cols, inner.Rows, candidate.Inner, context, TableChoice::Beside);
        answer.Nodes += solved.Nodes;
        const std::size_t length = candidate.Placement->Tiles.size() + solved.Tiles.size();
        if (length < bestLength) {
            bestLength = length;
            best = &candidate;
            bestInner = std::move(solved);
        }
    }
    // The whole way, in the 5 x 5 board's own names, shortened where the stages meet.
    std::vector<int> way = best->Placement->Tiles;
    for (const int tile : bestInner.Tiles) {
        const int cell = tile - 1;
        way.push_back((cell / inner.Cols + inner.Top) * FrameSide + cell % inner.Cols + inner.Left +
                      1);
    }
    way = ShortenPath(Shape(FrameSide, FrameSide), start, std::move(way), Shortening, answer.Nodes);
    PressInSubBoard(grid, part, way);
}

} // namespace

Answer SolveShort(int cols, int rows, std::span<const std::int32_t> cells,
                  const SolveContext& context) {
    Grid grid(cols, rows, cells);
    Answer answer;
    answer.Shortest = false;
    const SubBoard rest = PeelLines(grid, WholeOf(grid), [](int restCols, int restRows) {
        return (restCols == FrameSide && restRows == FrameSide) ||
               AnsweringFor(restCols, restRows) == Answering::Shortest;
    });
    if (rest.Cols == FrameSide && rest.Rows == FrameSide) {
        FinishFrameBoard(grid, rest, context, answer);
    } else if (rest.CellCount() > 1) {
        FinishOptimally(grid, rest, context, answer);
    }
    answer.Tiles = grid.Pressed();
    return answer;
}

} // namespace qx::solver
