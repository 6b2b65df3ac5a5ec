#include "search/ConflictBoard.h"

#include <stdexcept>

namespace qx::solver {

namespace {

// The length of the longest strictly rising run, not necessarily adjacent, of `values`.
int LongestRise(std::span<const std::uint8_t> values) {
    std::array<std::uint8_t, MaxSide> tails{};
    std::size_t length = 0;
    for (const std::uint8_t value : values) {
        const auto at = static_cast<std::size_t>(
            std::lower_bound(tails.begin(), tails.begin() + static_cast<std::ptrdiff_t>(length),
                             value) -
            tails.begin());
        tails[at] = value;
        length = std::max(length, at + 1);
    }
    return static_cast<int>(length);
}

} // namespace

ConflictBoard::ConflictBoard(const Position& from, const Position& to)
    : FCols(from.Cols()), FCellCount(from.CellCount()) {
    if (to.Cols() != from.Cols() || to.Rows() != from.Rows()) {
        throw std::invalid_argument("positions of two boards");
    }
    for (int cell = 0; cell < FCellCount; ++cell) {
        const auto c = static_cast<std::size_t>(cell);
        FRowOf[c] = static_cast<std::uint8_t>(cell / FCols);
        FColOf[c] = static_cast<std::uint8_t>(cell % FCols);
        FTileAt[c] = static_cast<std::uint8_t>(from.TileAt(cell));
        FCellOf[FTileAt[c]] = static_cast<std::uint8_t>(cell);
        const int target = to.CellOf(from.TileAt(cell));
        FTargetRow[FTileAt[c]] = static_cast<std::uint8_t>(target / FCols);
        FTargetCol[FTileAt[c]] = static_cast<std::uint8_t>(target % FCols);
    }
    for (int cell = 0; cell < FCellCount; ++cell) {
        Neighbours& around = FNeighbours[static_cast<std::size_t>(cell)];
        for (const int other : {cell - FCols, cell - 1, cell + 1, cell + FCols}) {
            if (other >= 0 && other < FCellCount && from.AreNeighbours(cell, other)) {
                around.Cell[static_cast<std::size_t>(around.Count++)] =
                    static_cast<std::uint8_t>(other);
            }
        }
    }
    for (int tile = 1; tile < FCellCount; ++tile) {
        FManhattan += Distance(tile, FCellOf[static_cast<std::size_t>(tile)]);
    }
    for (int row = 0; row < from.Rows(); ++row) {
        FMustLeave[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(RowMustLeave(row));
        FConflicts += FMustLeave[static_cast<std::size_t>(row)];
    }
    for (int col = 0; col < FCols; ++col) {
        const int column = MaxSide + col;
        const auto line = static_cast<std::size_t>(column);
        FMustLeave[line] = static_cast<std::uint8_t>(ColumnMustLeave(col));
        FConflicts += FMustLeave[line];
    }
}

int ConflictBoard::RowMustLeave(int row) const {
    std::array<std::uint8_t, MaxSide> order{};
    std::size_t count = 0;
    for (int col = 0; col < FCols; ++col) {
        const int cell = row * FCols + col;
        const int tile = FTileAt[static_cast<std::size_t>(cell)];
        if (tile != 0 && FTargetRow[static_cast<std::size_t>(tile)] == row) {
            order[count++] = FTargetCol[static_cast<std::size_t>(tile)];
        }
    }
    return static_cast<int>(count) - LongestRise(std::span(order.data(), count));
}

int ConflictBoard::ColumnMustLeave(int col) const {
    std::array<std::uint8_t, MaxSide> order{};
    std::size_t count = 0;
    for (int cell = col; cell < FCellCount; cell += FCols) {
        const int tile = FTileAt[static_cast<std::size_t>(cell)];
        if (tile != 0 && FTargetCol[static_cast<std::size_t>(tile)] == col) {
            order[count++] = FTargetRow[static_cast<std::size_t>(tile)];
        }
    }
    return static_cast<int>(count) - LongestRise(std::span(order.data(), count));
}

} // namespace qx::solver
