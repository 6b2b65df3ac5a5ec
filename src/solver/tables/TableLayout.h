// Which pattern tables each board size has, and how their entries add up.
#pragma once

#include "base/Shape.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qx::solver {

// The pattern tables of a board size and how their entries add up.
struct TableLayout {
    // The tiles of each table.
    std::vector<std::vector<std::uint8_t>> Patterns;
    // Sets of tables, by their place in Patterns, that have no tile in common: the entries of
    // each set add up. A tile that none of a set's tables holds counts with its Manhattan
    // distance alone.
    std::vector<std::vector<int>> Partitions;
};

// The tables that guide the search on boards of `shape`.
TableLayout LayoutFor(const Shape& shape);

// The same for a board solved while other tables are held beside its own, within the same
// memory: on 4 x 4 the first partition alone, two tables of the three.
TableLayout LayoutBeside(const Shape& shape);

// Tables that build in a second or two, for a board whose tables of LayoutFor take more than
// about ten seconds: they answer the first run while those are still missing. Nothing for the
// other boards.
std::optional<TableLayout> QuickLayoutFor(const Shape& shape);

} // namespace qx::solver
