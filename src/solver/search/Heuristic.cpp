#include "search/Heuristic.h"

#include "base/BoardSizes.h"
#include "storage/TableStore.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace qx::solver {

namespace {

// The ways of looking at a position: the position itself and, on a square board, its
// reflection about the main diagonal.
int WaysOfLooking(const Shape& shape) {
    return shape.IsSquare() ? 2 : 1;
}

} // namespace

Heuristic::Heuristic(const Shape& shape, std::vector<TableLease> tables,
                     const std::vector<std::vector<int>>& partitions)
    : FShape(shape), FViewCount(static_cast<int>(partitions.size()) * WaysOfLooking(shape)),
      FLeases(std::move(tables)) {
    std::ranges::transform(FLeases, std::back_inserter(FTables),
                           [](const TableLease& table) { return table.get(); });
    Validate(partitions);
    AddLookups(partitions);
}

void Heuristic::Validate(const std::vector<std::vector<int>>& partitions) const {
    if (FShape.CellCount() > MaxCellsShortest) {
        throw std::invalid_argument("board too large for the search");
    }
    if (partitions.empty() || FViewCount > MaxViews) {
        throw std::invalid_argument("a number of partitions the search cannot follow");
    }
    for (const PatternTable* table : FTables) {
        if (!(table->BoardShape() == FShape)) {
            throw std::invalid_argument("pattern table of another board");
        }
        if (std::ranges::any_of(table->Tiles(), [&](std::uint8_t tile) {
                return tile < 1 || tile >= FShape.CellCount();
            })) {
            throw std::invalid_argument("pattern table with a tile the board has not");
        }
    }
    for (const std::vector<int>& partition : partitions) {
        std::array<bool, MaxCells> covered{};
        for (const int t : partition) {
            if (t < 0 || static_cast<std::size_t>(t) >= FTables.size()) {
                throw std::invalid_argument("a partition of tables that are not there");
            }
            for (const std::uint8_t tile : FTables[static_cast<std::size_t>(t)]->Tiles()) {
                if (covered[tile]) {
                    throw std::invalid_argument("a partition of tables that overlap");
                }
                covered[tile] = true;
            }
        }
    }
}

void Heuristic::AddLookups(const std::vector<std::vector<int>>& partitions) {
    const int ways = WaysOfLooking(FShape);
    // How each way of looking renames the cells, and the tiles of the table it reads.
    std::array<std::uint8_t, MaxCells> same{};
    std::array<std::uint8_t, MaxCells> transposed{};
    std::array<std::uint8_t, MaxCells> mirror{};
    for (int cell = 0; cell < FShape.CellCount(); ++cell) {
        same[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(cell);
        transposed[static_cast<std::size_t>(cell)] =
            static_cast<std::uint8_t>(ways == 2 ? FShape.TransposedCell(cell) : cell);
        mirror[static_cast<std::size_t>(cell)] =
            static_cast<std::uint8_t>(ways == 2 ? FShape.TransposedTile(cell) : cell);
    }
    // The lookup of each table in each way of looking, made when a view first needs it.
    std::vector<std::array<int, 2>> lookupOf(FTables.size(), {-1, -1});
    for (std::size_t p = 0; p < partitions.size(); ++p) {
        for (const int t : partitions[p]) {
            const PatternTable& table = *FTables[static_cast<std::size_t>(t)];
            if (table.Tiles().size() < 2) {
                continue;
            }
            for (int way = 0; way < ways; ++way) {
                int& k = lookupOf[static_cast<std::size_t>(t)][static_cast<std::size_t>(way)];
                if (k < 0) {
                    k = static_cast<int>(FLookups.size());
                    Lookup lookup;
                    lookup.Table = &table;
                    lookup.Count = static_cast<int>(table.Tiles().size());
                    lookup.Map = way == 1 ? transposed : same;
                    for (int i = 0; i < lookup.Count; ++i) {
                        const std::uint8_t tile = table.Tiles()[static_cast<std::size_t>(i)];
                        const std::uint8_t source = way == 1 ? mirror[tile] : tile;
                        lookup.Source[static_cast<std::size_t>(i)] = source;
                        LookupsOfTile& of = FLookupsOf[source];
                        if (of.Count == of.Lookup.size()) {
                            throw std::invalid_argument("a tile in too many tables");
                        }
                        of.Lookup[of.Count++] = static_cast<std::uint8_t>(k);
                    }
                    FLookups.push_back(lookup);
                }
                FLookups[static_cast<std::size_t>(k)].Views |= static_cast<std::uint8_t>(
                    1U << (p * static_cast<std::size_t>(ways) + static_cast<std::size_t>(way)));
            }
        }
    }
}

std::uint32_t Heuristic::IndexOf(const Lookup& lookup, const Cells& cellOf) const {
    std::array<std::uint8_t, MaxCells> cells{};
    for (int i = 0; i < lookup.Count; ++i) {
        cells[static_cast<std::size_t>(i)] =
            lookup.Map[cellOf[lookup.Source[static_cast<std::size_t>(i)]]];
    }
    return PlacementIndex(cells.data(), lookup.Count, FShape.CellCount());
}

Heuristic::Sums Heuristic::ViewSums(const Cells& cellOf) const {
    Sums sums{};
    for (const Lookup& lookup : FLookups) {
        const int entry = lookup.Table->Entry(IndexOf(lookup, cellOf));
        for (int view = 0; view < FViewCount; ++view) {
            if (((lookup.Views >> view) & 1U) != 0) {
                sums[static_cast<std::size_t>(view)] += entry;
            }
        }
    }
    return sums;
}

int Heuristic::Estimate(const Cells& cells) const {
    Cells cellOf{};
    int manhattan = 0;
    for (int cell = 0; cell < FShape.CellCount(); ++cell) {
        const int tile = cells[static_cast<std::size_t>(cell)];
        cellOf[static_cast<std::size_t>(tile)] = static_cast<std::uint8_t>(cell);
        if (tile != 0) {
            manhattan += FShape.Distance(cell, FShape.GoalCell(tile));
        }
    }
    return Estimate(manhattan, ViewSums(cellOf));
}

Heuristic HeuristicFor(TableStore& tables, const TableSet& set) {
    return {set.Board, tables.TablesFor(set), set.Layout.Partitions};
}

} // namespace qx::solver
