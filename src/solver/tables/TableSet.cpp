#include "tables/TableSet.h"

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

TableSet TablesOf(const Shape& shape, std::vector<std::vector<std::uint8_t>> patterns) {
    return {shape, {std::move(patterns), {}}, TableSet::Kind::Only};
}

} // namespace qx::solver
