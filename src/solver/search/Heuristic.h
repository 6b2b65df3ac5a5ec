// The lower bound that guides the optimal search: Manhattan distance plus table entries.
#pragma once

#include "base/Shape.h"
#include "tables/PackedEntries.h"
#include "tables/PatternTable.h"
#include "tables/TableSet.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace qx::solver {

// The lower bound that guides the search: the Manhattan distance of all tiles plus twice the
// largest of several sums of table entries. There is one sum, a view, for each partition of
// the tables and each way of looking at the position that keeps its distance to the goal: the
// position itself and, on a square board, its reflection about the main diagonal, looked up in
// the same tables with the tiles renamed. Each sum alone gives a lower bound.
class Heuristic {
public:
    static constexpr int MaxViews = 4;
    static constexpr int MaxLookupsOfTile = 4;
    using Sums = std::array<int, MaxViews>;

    // One table read for one way of looking at the position.
    struct Lookup {
        const PatternTable* Table = nullptr;
        int Count = 0;
        std::uint8_t Views = 0; // a bit for each view whose sum this entry is part of
        // The table's i-th tile stands on cell Map[c] in this way of looking, where c is the
        // cell of tile Source[i] in the position.
        std::array<std::uint8_t, MaxCells> Source{};
        std::array<std::uint8_t, MaxCells> Map{};
    };

    // `partitions` as in TableLayout, over `tables`, which the heuristic holds for its life.
    Heuristic(const Shape& shape, std::vector<TableLease> tables,
              const std::vector<std::vector<int>>& partitions);

    const Shape& BoardShape() const { return FShape; }
    std::span<const PatternTable* const> Tables() const { return FTables; }
    int ViewCount() const { return FViewCount; }
    std::span<const Lookup> Lookups() const { return FLookups; }

    // The lookups that read the cell of `tile`. A tile alone in its table needs exactly its
    // Manhattan distance, and such a table is never read.
    std::span<const std::uint8_t> LookupsOf(int tile) const {
        const auto& of = FLookupsOf[static_cast<std::size_t>(tile)];
        return {of.Lookup.data(), of.Count};
    }

    // The index that `lookup` reads for the position whose tile t stands on cell cellOf[t].
    std::uint32_t IndexOf(const Lookup& lookup, const Cells& cellOf) const;

    // The sum of each view's entries for the position whose tile t stands on cell cellOf[t].
    Sums ViewSums(const Cells& cellOf) const;

    // The estimate for the position whose Manhattan distance is `manhattan` and whose views
    // sum to `sums`.
    static int Estimate(int manhattan, const Sums& sums) {
        return EstimateFrom(manhattan, std::max(0, std::ranges::max(sums)));
    }

    // The estimate for the position with tile `cells[c]` on cell c (0: the empty cell).
    int Estimate(const Cells& cells) const;

private:
    void Validate(const std::vector<std::vector<int>>& partitions) const;
    void AddLookups(const std::vector<std::vector<int>>& partitions);

    struct LookupsOfTile {
        std::array<std::uint8_t, MaxLookupsOfTile> Lookup{};
        std::size_t Count = 0;
    };

    Shape FShape;
    int FViewCount = 0;
    std::vector<TableLease> FLeases;
    std::vector<const PatternTable*> FTables; // the leased tables, in order
    std::vector<Lookup> FLookups;
    std::array<LookupsOfTile, MaxCells> FLookupsOf{};
};

class TableStore;

// The heuristic over the tables of `set`, leased from `tables`.
Heuristic HeuristicFor(TableStore& tables, const TableSet& set);

} // namespace qx::solver
