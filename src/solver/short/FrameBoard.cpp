#include "short/FrameBoard.h"

#include "search/Heuristic.h"
#include "search/ShortestAnswer.h"
#include "short/SubBoard.h"
#include "short/TrackedPosition.h"
#include "storage/TableStore.h"

#include <algorithm>
#include <limits>

namespace qx::solver {

namespace {

// The 4 x 4 board left once the frame is home.
constexpr SubBoard Inner{1, 1, FrameSide - 1, FrameSide - 1};

// A frame placement and the 4 x 4 board it leaves, with a lower bound on the moves of both.
struct Candidate {
    const GroupPlacement* Placement = nullptr;
    std::vector<std::int32_t> Inner; // as SubBoardCells names its tiles
    int Bound = 0;
};

// The placements of the frame of `start`, by the first of FrameSearches that finds any.
GroupSearchResult PlaceFrame(const Position& start, const SolveContext& context,
                             const StopToken& until) {
    const FrameTables tables = StageTables(context.Tables);
    const Group frame = FrameGroup(tables);
    GroupSearchResult placed;
    std::uint64_t nodes = 0;
    for (GroupSearchLimits limits : FrameSearches) {
        limits.Stop = until;
        placed = PlaceGroup(start, frame, limits, context.Observer);
        nodes += placed.Nodes;
        if (placed.Outcome == SearchOutcome::Found) {
            break;
        }
    }
    placed.Nodes = nodes;
    return placed;
}

// The placements with the 4 x 4 boards they leave, by their bounds, the lowest first.
std::vector<Candidate> Candidates(const std::vector<GroupPlacement>& placements,
                                  const SolveContext& context) {
    // The 4 x 4 tables share the memory with the frame's.
    const Shape innerShape(Inner.Cols, Inner.Rows);
    const Heuristic innerBound = HeuristicFor(context.Tables, TablesBeside(innerShape));
    std::vector<Candidate> candidates;
    for (const GroupPlacement& placement : placements) {
        Candidate candidate{&placement, SubBoardCells(TrackedPosition(placement.After), Inner), 0};
        Cells cells{};
        std::copy(candidate.Inner.begin(), candidate.Inner.end(), cells.begin());
        candidate.Bound = static_cast<int>(placement.Tiles.size()) + innerBound.Estimate(cells);
        candidates.push_back(std::move(candidate));
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.Bound < b.Bound; });
    return candidates;
}

} // namespace

FrameTables StageTables(TableStore& tables) {
    const std::vector<TableLease> frame = tables.TablesFor(
        TablesOf(Shape(FrameSide, FrameSide),
                 {std::vector<std::uint8_t>(FrameRowTiles.begin(), FrameRowTiles.end()),
                  std::vector<std::uint8_t>(FrameColumnTiles.begin(), FrameColumnTiles.end())}));
    return {frame[0], frame[1]};
}

Group FrameGroup(const FrameTables& tables) {
    Group frame;
    frame.Tiles.assign(FrameRowTiles.begin(), FrameRowTiles.end());
    frame.Tiles.insert(frame.Tiles.end(), FrameColumnTiles.begin(), FrameColumnTiles.end());
    frame.Open.set();
    frame.Tables = {tables.Row.get(), tables.Column.get()};
    return frame;
}

FrameWay SolveFrameBoard(const Position& start, const SolveContext& context,
                         const StopToken& until) {
    FrameWay way;
    const GroupSearchResult placed = PlaceFrame(start, context, until);
    way.Nodes = placed.Nodes;
    if (placed.Outcome != SearchOutcome::Found) {
        return way;
    }
    // The 4 x 4 boards are solved in the order of their bounds, until no bound left can beat
    // the best found.
    const Candidate* best = nullptr;
    std::vector<int> bestInner;
    std::size_t bestLength = std::numeric_limits<std::size_t>::max();
    const std::vector<Candidate> candidates = Candidates(placed.Placements, context);
    for (const Candidate& candidate : candidates) {
        if (static_cast<std::size_t>(candidate.Bound) >= bestLength) {
            break;
        }
        Answer solved =
            ShortestAnswer(Inner.Cols, Inner.Rows, candidate.Inner, context, TableChoice::Beside);
        way.Nodes += solved.Nodes;
        const std::size_t length = candidate.Placement->Tiles.size() + solved.Tiles.size();
        if (length < bestLength) {
            bestLength = length;
            best = &candidate;
            bestInner = std::move(solved.Tiles);
        }
    }
    TrackedPosition board(best->Placement->After);
    PressInSubBoard(board, Inner, bestInner);
    way.Outcome = SearchOutcome::Found;
    way.Tiles = best->Placement->Tiles;
    way.Tiles.insert(way.Tiles.end(), board.Pressed().begin(), board.Pressed().end());
    return way;
}

} // namespace qx::solver
