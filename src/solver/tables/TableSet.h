// A set of pattern tables as it is asked for: its board, its layout, which of its sets.
#pragma once

#include "base/Shape.h"
#include "tables/TableLayout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qx::solver {

struct TableSet {
    // Which of the board's sets it is.
    enum class Kind {
        Only,  // the board's only set
        Quick, // the set that builds in seconds, of a board that has one (QuickTables)
        Full,  // the board's own set, of a board that also has a quick one
    };

    Shape Board{1, 1};
    TableLayout Layout;
    Kind Which = Kind::Only;
};

// The tables that guide the search on boards of `shape` (LayoutFor).
TableSet OwnTables(const Shape& shape);

// Those of a board solved while other tables are held beside its own (LayoutBeside).
TableSet TablesBeside(const Shape& shape);

// The tables that build in seconds, of a board that has them (QuickLayoutFor).
std::optional<TableSet> QuickTables(const Shape& shape);

// Every set of the three above of every board of at most MaxCellsShortest cells, wide or tall:
// every table that a search may ask for.
std::vector<TableSet> EverySearchSet();

// Tables of `patterns` on `shape` that are no layout of the board's, with no partition: the
// tables of a search of its own.
TableSet TablesOf(const Shape& shape, std::vector<std::vector<std::uint8_t>> patterns);

} // namespace qx::solver
