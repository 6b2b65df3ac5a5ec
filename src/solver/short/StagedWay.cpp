#include "short/StagedWay.h"

#include "search/ShortestAnswer.h"
#include "short/FrameBoard.h"
#include "short/LinePeeling.h"
#include "short/SubBoard.h"
#include "short/TrackedPosition.h"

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
    TrackedPosition board(start);
    SubBoard rest = PeelLines(board, WholeOf(board), [](int cols, int rows) {
        return IsFrameBoard(cols, rows) || AnsweredShortest(cols, rows);
    });
    if (IsFrameBoard(rest.Cols, rest.Rows)) {
        const FrameWay frame = SolveFrameBoard(
            Position(rest.Cols, rest.Rows, SubBoardCells(board, rest)), context, until);
        nodes += frame.Nodes;
        if (frame.Outcome == SearchOutcome::Found) {
            PressInSubBoard(board, rest, frame.Tiles);
            return board.Pressed();
        }
        rest = PeelLines(board, rest, AnsweredShortest);
    }
    if (rest.CellCount() > 1) {
        const Answer finish =
            ShortestAnswer(rest.Cols, rest.Rows, SubBoardCells(board, rest), context);
        PressInSubBoard(board, rest, finish.Tiles);
        nodes += finish.Nodes;
    }
    return board.Pressed();
}

} // namespace qx::solver
