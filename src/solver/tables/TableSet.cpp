#include "tables/TableSet.h"

#include "base/BoardSizes.h"

#include <utility>

namespace qx::solver {

namespace {

TableSet::Kind KindOfOwn(const Shape& shape) {
    return QuickLayoutFor(shape) ? TableSet::Kind::Full : TableSet::Kind::Only;
}

} // namespace

TableSet OwnTables(const Shape& shape) {
    return {shape, LayoutFor(shape), KindOfOwn(shape)};
}

TableSet TablesBeside(const Shape& shape) {
    return {shape, LayoutBeside(shape), KindOfOwn(shape)};
}

std::optional<TableSet> QuickTables(const Shape& shape) {
    if (std::optional<TableLayout> quick = QuickLayoutFor(shape)) {
        return TableSet{shape, std::move(*quick), TableSet::Kind::Quick};
    }
    return std::nullopt;
}

std::vector<TableSet> EverySearchSet() {
    std::vector<TableSet> sets;
    for (int cols = 1; cols <= MaxCellsShortest; ++cols) {
        for (int rows = 1; cols * rows <= MaxCellsShortest; ++rows) {
            const Shape shape(cols, rows);
            sets.push_back(OwnTables(shape));
            sets.push_back(TablesBeside(shape));
            if (std::optional<TableSet> quick = QuickTables(shape)) {
                sets.push_back(std::move(*quick));
            }
        }
    }
    return sets;
}

TableSet TablesOf(const Shape& shape, std::vector<std::vector<std::uint8_t>> patterns) {
    return {shape, {std::move(patterns), {}}, TableSet::Kind::Only};
}

} // namespace qx::solver
