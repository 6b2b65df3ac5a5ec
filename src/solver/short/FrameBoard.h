// The 5 x 5 board solved by its first row and column, then the 4 x 4 board they leave.
#pragma once

#include "base/SearchOutcome.h"
#include "base/StopToken.h"
#include "search/Position.h"
#include "search/SolveContext.h"
#include "search/WaySearch.h"
#include "short/GroupSearch.h"
#include "tables/PatternTable.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qx::solver {

// The first row and the first column of a 5 x 5 board: with them home, what is left is a 4 x 4
// board in the bottom-right corner, which the optimal search solves in a blink.
inline constexpr int FrameSide = 5;
inline constexpr std::array<std::uint8_t, 5> FrameRowTiles{1, 2, 3, 4, 5};
inline constexpr std::array<std::uint8_t, 4> FrameColumnTiles{6, 11, 16, 21};

// Additive pattern tables of the frame's row and of its column on the 5 x 5 board.
struct FrameTables {
    TableLease Row;    // FrameRowTiles
    TableLease Column; // FrameColumnTiles
};

class TableStore;

// The frame tables from `tables`, which builds them on first use (about 3 MiB).
FrameTables StageTables(TableStore& tables);

// The frame of a 5 x 5 board as a group to place, guided by `tables`.
Group FrameGroup(const FrameTables& tables);

// The searches for a 5 x 5 board's frame, tried in turn until one finds it: the larger the
// weight, the sooner the search ends and the longer the placement. A weight of 2 finds the
// frame within its budget for most positions; going on for shorter placements, and keeping
// those up to six moves longer than the shortest, makes the whole way shorter for little time
// (bench/short_figures.md).
inline constexpr std::array<GroupSearchLimits, 3> FrameSearches{{
    {.WeightTenths = 20,
     .MaxPlacements = 256,
     .Slack = 6,
     .NodeLimit = 600'000,
     .MoreNodes = 600'000,
     .Stop = {}},
    {.WeightTenths = 25,
     .MaxPlacements = 256,
     .Slack = 6,
     .NodeLimit = 600'000,
     .MoreNodes = 200'000,
     .Stop = {}},
    {.WeightTenths = 30,
     .MaxPlacements = 256,
     .Slack = 6,
     .NodeLimit = 2'000'000,
     .MoreNodes = 200'000,
     .Stop = {}},
}};

struct FrameWay {
    SearchOutcome Outcome = SearchOutcome::GaveUp; // GaveUp: no frame placement was found
    std::vector<int> Tiles;
    std::uint64_t Nodes = 0;
};

// A way to the goal from the 5 x 5 position `start`: its first row and column placed by
// PlaceGroup with the first of FrameSearches that finds any, then the 4 x 4 board left solved
// shortest. Of the placements found, the one with the fewest moves in all wins. The frame tables
// come from `context`; the searches for a placement stop when `until` says stop.
FrameWay SolveFrameBoard(const Position& start, const SolveContext& context,
                         const StopToken& until);

} // namespace qx::solver
