#pragma once

#include "base/Progress.h"
#include "base/Shape.h"
#include "search/Position.h"
#include "search/WaySearch.h"
#include "tables/PatternTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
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

struct StagePlacement {
    std::vector<int> Tiles; // the tiles to press
    Position After;         // the position they lead to
};

struct StageSearchLimits {
    // The weight of the estimate against the moves made, in tenths; 10 finds the fewest moves.
    int WeightTenths = 10;
    // The most placements gathered.
    std::size_t MaxPlacements = 1;
    // Placements up to this many moves longer than the shortest found are gathered too.
    int Slack = 0;
    // The search gives up after expanding this many positions.
    std::uint64_t MaxNodes = 0;
    // Once a placement is found, the search goes on for this many more positions for shorter
    // ones, as long as the estimate leaves room for them: with a weight above one, the first
    // is seldom the shortest.
    std::uint64_t MoreNodes = 0;
    // The search gives up at this time too.
    Deadline Until = NoDeadline;
};

struct StageSearchResult {
    // GaveUp when the limits ran out before any placement was found.
    SearchOutcome Outcome = SearchOutcome::GaveUp;
    std::vector<StagePlacement> Placements; // when found, in the order found
    std::uint64_t Nodes = 0;
};

// Ways of bringing the tiles of `tables` (a group of at most ten) of the 5 x 5 position `start`
// home: weighted A* over the cells of these tiles and of the empty cell, guided by the tables.
// The other tiles are all alike here, so the many ways of walking the empty cell around them
// to the same cell are one position, not a tree of them.
StageSearchResult PlaceGroup(const Position& start, std::span<const PatternTable* const> tables,
                             const StageSearchLimits& limits, const SearchObserver& observer = {});

} // namespace qx::solver
