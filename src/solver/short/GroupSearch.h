// Ways of bringing a group of tiles home by weighted A* over their cells and the empty cell.
#pragma once

#include "base/SearchOutcome.h"
#include "base/SearchStatus.h"
#include "base/StopToken.h"
#include "search/Position.h"
#include "search/WaySearch.h"
#include "tables/PatternTable.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::solver {

// A set of cells of a board answered.
using CellSet = std::bitset<MaxGridCells>;

// Tiles to bring home, each to its cell in the goal, moving the empty cell over the cells of
// Open only. Pattern tables of these tiles, on a board of at most MaxCells cells, guide the
// search when given; else it has the tiles' Manhattan distances and the empty cell's way to
// them.
struct Group {
    std::vector<int> Tiles;
    CellSet Open;
    std::vector<const PatternTable*> Tables;
};

struct GroupPlacement {
    std::vector<int> Tiles; // the tiles to press
    Position After;         // the position they lead to
};

struct GroupSearchLimits {
    // The weight of the estimate against the moves made, in tenths; 10 finds the fewest moves.
    int WeightTenths = 10;
    // The most placements gathered.
    std::size_t MaxPlacements = 1;
    // Placements up to this many moves longer than the shortest found are gathered too.
    int Slack = 0;
    // The search gives up after expanding this many positions; 0: never.
    std::uint64_t NodeLimit = 0;
    // Once a placement is found, the search goes on for this many more positions for shorter
    // ones, as long as the estimate leaves room for them: with a weight above one, the first
    // is seldom the shortest.
    std::uint64_t MoreNodes = 0;
    // It gives up too once this says stop; it counts its positions into the token's budget.
    StopToken Stop = {};
};

struct GroupSearchResult {
    // GaveUp when the limits ran out before any placement was found; NoWay when the group
    // cannot be brought home over its open cells.
    SearchOutcome Outcome = SearchOutcome::GaveUp;
    std::vector<GroupPlacement> Placements; // when found, in the order found
    std::uint64_t Nodes = 0;
};

// Ways of bringing `group` home from `start`: weighted A* over the cells of the group's tiles
// and of the empty cell. The other tiles are all alike here, so the many ways of walking the
// empty cell around them to the same cell are one position, not a tree of them.
GroupSearchResult PlaceGroup(const Position& start, const Group& group,
                             const GroupSearchLimits& limits, const SearchObserver& observer = {});

} // namespace qx::solver
