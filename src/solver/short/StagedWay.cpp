#include "short/StagedWay.h"

#include "search/OptimalSolver.h"
#include "short/FrameBoard.h"
#include "short/Grid.h"
#include "short/LinePeeling.h"

namespace qx::solver {

namespace {

// A part the search for a shortest solution finishes.
bool AnsweredShortest(int cols, int rows) {
    return ShortestSearchTakes(cols, rows);
}

bool IsFrameBoard(int cols, int rows) {
    return cols == FrameSide && rows == FrameSide;
}

} // namespace

std::vector<int> StagedWay(const Position& start, const SolveContext& context,
                           const StopToken& until, std::uint64_t& nodes) {
    Grid grid(start);
    SubBoard rest = PeelLines(grid, WholeOf(grid), [](int cols, int rows) {
        return IsFrameBoard(cols, rows) || AnsweredShortest(cols, rows);
    });
    if (IsFrameBoard(rest.Cols, rest.Rows)) {
        const FrameWay frame = SolveFrameBoard(
            Position(rest.Cols, rest.Rows, SubBoardCells(grid, rest)), context, until);
        nodes += frame.Nodes;
        if (frame.Outcome == SearchOutcome::Found) {
            PressInSubBoard(grid, rest, frame.Tiles);
            return grid.Pressed();
        }
        rest = PeelLines(grid, rest, AnsweredShortest);
    }
    if (rest.CellCount() > 1) {
        const Answer finish =
            SolveShortest(rest.Cols, rest.Rows, SubBoardCells(grid, rest), context);
        PressInSubBoard(grid, rest, finish.Tiles);
        nodes += finish.Nodes;
    }
    return grid.Pressed();
}

} // namespace qx::solver
