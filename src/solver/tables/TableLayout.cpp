#include "tables/TableLayout.h"

#include "tables/PlacementIndex.h"

#include <numeric>

namespace qx::solver {

namespace {

// Pattern tables of small boards stay below this many entries; they build in a blink.
constexpr std::uint64_t SmallTableEntries = std::uint64_t{1} << 20;

} // namespace

TableLayout LayoutFor(const Shape& shape) {
    if (shape.Cols() == 4 && shape.Rows() == 4) {
        // Three tables of seven tiles, at three bits an entry 62 MiB in all: the top seven
        // tiles, the bottom seven, and tiles 2 to 8. They make two partitions: top and bottom
        // (tile 8 alone), and 2 to 8 and bottom (tile 1 alone). Of the partitions measured,
        // the first is the best alone and the two together expand the fewest nodes
        // (bench/solver_figures.md).
        return {{{1, 2, 3, 4, 5, 6, 7}, {9, 10, 11, 12, 13, 14, 15}, {2, 3, 4, 5, 6, 7, 8}},
                {{0, 1}, {2, 1}}};
    }
    // The other boards of 13 to 16 cells, in their wide form (the search turns a tall board
    // into it): the tiles split into a left and a right part, which expands a tenth of the
    // nodes that a split into rows does (bench/solver_figures.md).
    if (shape.Cols() == 5 && shape.Rows() == 3) {
        return {{{1, 2, 3, 6, 7, 11, 12}, {4, 5, 8, 9, 10, 13, 14}}, {{0, 1}}};
    }
    if (shape.Cols() == 7 && shape.Rows() == 2) {
        return {{{1, 2, 3, 8, 9, 10}, {4, 5, 6, 7, 11, 12, 13}}, {{0, 1}}};
    }
    if (shape.Cols() == 8 && shape.Rows() == 2) {
        // Tile 12 alone: an eight-tile table would take 250 MiB.
        return {{{1, 2, 3, 4, 9, 10, 11}, {5, 6, 7, 8, 13, 14, 15}}, {{0, 1}}};
    }
    // Tiles in reading order, in groups as large as the entry limit allows.
    TableLayout layout;
    const int tiles = shape.CellCount() - 1;
    int next = 1;
    while (next <= tiles) {
        int count = 1;
        while (next + count <= tiles &&
               PlacementCount(shape.CellCount(), count + 1) <= SmallTableEntries) {
            ++count;
        }
        std::vector<std::uint8_t> pattern(static_cast<std::size_t>(count));
        std::iota(pattern.begin(), pattern.end(), static_cast<std::uint8_t>(next));
        layout.Patterns.push_back(std::move(pattern));
        next += count;
    }
    layout.Partitions.emplace_back(layout.Patterns.size());
    std::iota(layout.Partitions.back().begin(), layout.Partitions.back().end(), 0);
    return layout;
}

TableLayout LayoutBeside(const Shape& shape) {
    TableLayout layout = LayoutFor(shape);
    if (shape.Cols() == 4 && shape.Rows() == 4) {
        layout.Patterns.pop_back();
        layout.Partitions.pop_back();
    }
    return layout;
}

std::optional<TableLayout> QuickLayoutFor(const Shape& shape) {
    // The boards whose own tables take more than about ten seconds to build on two workers
    // (bench/table_build_figures.md). Each quick set builds in a second or two and answers
    // nearly every random position within the quick search's node limit.
    if (shape.Cols() == 4 && shape.Rows() == 4) {
        // Of the 6-6-3 partitions measured, the one that expands fewest nodes
        // (bench/solver_figures.md).
        return TableLayout{{{1, 2, 3, 5, 6, 7}, {4, 8, 11, 12, 14, 15}, {9, 10, 13}}, {{0, 1, 2}}};
    }
    if (shape.Cols() == 5 && shape.Rows() == 3) {
        // The left two columns, the right two, and the middle one's two tiles.
        return TableLayout{{{1, 2, 6, 7, 11, 12}, {4, 5, 9, 10, 13, 14}, {3, 8}}, {{0, 1, 2}}};
    }
    if (shape.Cols() == 7 && shape.Rows() == 2) {
        // The left part of the own set, which both sets share, and the right part without
        // tile 7.
        return TableLayout{{{1, 2, 3, 8, 9, 10}, {4, 5, 6, 11, 12, 13}}, {{0, 1}}};
    }
    if (shape.Cols() == 8 && shape.Rows() == 2) {
        // Two partitions of three parts that share the right part of the first: for about the
        // entries of a 6-6-3 split into columns, a twentieth of its nodes on random positions
        // (bench/table_build_figures.md).
        return TableLayout{{{1, 2, 3, 9, 10, 11},
                            {6, 7, 8, 14, 15},
                            {4, 5, 12, 13},
                            {1, 2, 9, 10},
                            {3, 4, 5, 11, 12, 13}},
                           {{0, 1, 2}, {3, 4, 1}}};
    }
    return std::nullopt;
}

} // namespace qx::solver
