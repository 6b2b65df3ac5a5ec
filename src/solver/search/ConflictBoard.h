// A position with its Manhattan distance and linear conflicts, kept up to date move by move.
#pragma once

#include "search/Position.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace qx::solver {

// A position on its way to a target position of the same board, with a lower bound on the moves
// left kept up to date move by move: the tiles' Manhattan distances to their cells in the
// target, plus their linear conflicts there. For each row, the tiles of the row whose target
// cells lie in it but in another order count two moves each, as many of them as must leave the
// row for the others to pass; the same for each column. The moves of such a tile out of its line
// and back are moves across it, which the Manhattan distance does not count, so the bound never
// exceeds the moves left. The empty cell moves one cell a move: its own distance is a bound too.
//
// The state, consistent at every step:
//  - FTileAt[c] is the tile on cell c (0: the empty cell) and FCellOf[t] the cell of tile t.
//  - FManhattan is the sum over the tiles of their distances to their target cells.
//  - FMustLeave[l] is how many tiles must leave line l (rows first, then columns at
//    MaxSide on); FConflicts is their sum.
// A move changes the Manhattan distance by one, and only the lines that the moved tile leaves,
// enters or moves along while they hold its target cell.
class ConflictBoard {
public:
    // What a move changed besides the tiles, for taking it back.
    struct Saved {
        int Empty = 0; // the empty cell before the move
        int Manhattan = 0;
        int Conflicts = 0;
        std::array<std::uint8_t, 2> Line{};
        std::array<std::uint8_t, 2> MustLeave{};
        int Lines = 0;
    };

    ConflictBoard(const Position& from, const Position& to);

    int Cols() const { return FCols; }
    int CellCount() const { return FCellCount; }
    int TileAt(int cell) const { return FTileAt[static_cast<std::size_t>(cell)]; }
    int CellOf(int tile) const { return FCellOf[static_cast<std::size_t>(tile)]; }
    int EmptyCell() const { return FCellOf[0]; }
    // The cells next to `cell`.
    std::span<const std::uint8_t> Around(int cell) const {
        const Neighbours& around = FNeighbours[static_cast<std::size_t>(cell)];
        return {around.Cell.data(), static_cast<std::size_t>(around.Count)};
    }
    // Whether the tile on `from` gets closer to its target cell by moving into the empty cell.
    bool MoveBringsCloser(int from) const {
        const int tile = TileAt(from);
        return Distance(tile, EmptyCell()) < Distance(tile, from);
    }

    int Estimate() const {
        const auto empty = static_cast<std::size_t>(FCellOf[0]);
        const int emptySteps =
            std::abs(FRowOf[empty] - FTargetRow[0]) + std::abs(FColOf[empty] - FTargetCol[0]);
        return std::max(FManhattan + 2 * FConflicts, emptySteps);
    }

    // Slides the tile on `from`, next to the empty cell, into it.
    void Apply(int from, Saved& saved) {
        const auto e = static_cast<std::size_t>(FCellOf[0]);
        const auto f = static_cast<std::size_t>(from);
        const int tile = FTileAt[f];
        const auto t = static_cast<std::size_t>(tile);
        saved.Empty = static_cast<int>(e);
        saved.Manhattan = FManhattan;
        saved.Conflicts = FConflicts;
        saved.Lines = 0;
        FTileAt[e] = static_cast<std::uint8_t>(tile);
        FTileAt[f] = 0;
        FCellOf[t] = static_cast<std::uint8_t>(e);
        FCellOf[0] = static_cast<std::uint8_t>(f);
        FManhattan += Distance(tile, static_cast<int>(e)) - Distance(tile, from);
        if (FRowOf[e] == FRowOf[f]) {
            const int row = FRowOf[e];
            if (FTargetRow[t] == row) {
                Recount(row, RowMustLeave(row), saved);
            }
            if (FTargetCol[t] == FColOf[f] || FTargetCol[t] == FColOf[e]) {
                const int col = FTargetCol[t];
                Recount(MaxSide + col, ColumnMustLeave(col), saved);
            }
        } else {
            const int col = FColOf[e];
            if (FTargetCol[t] == col) {
                Recount(MaxSide + col, ColumnMustLeave(col), saved);
            }
            if (FTargetRow[t] == FRowOf[f] || FTargetRow[t] == FRowOf[e]) {
                const int row = FTargetRow[t];
                Recount(row, RowMustLeave(row), saved);
            }
        }
    }

    // Takes back the last Apply, which gave `saved`.
    void Undo(const Saved& saved) {
        const auto e = static_cast<std::size_t>(saved.Empty);
        const auto f = static_cast<std::size_t>(FCellOf[0]);
        const std::uint8_t tile = FTileAt[e];
        FTileAt[f] = tile;
        FTileAt[e] = 0;
        FCellOf[tile] = static_cast<std::uint8_t>(f);
        FCellOf[0] = static_cast<std::uint8_t>(e);
        FManhattan = saved.Manhattan;
        FConflicts = saved.Conflicts;
        for (int i = 0; i < saved.Lines; ++i) {
            FMustLeave[saved.Line[static_cast<std::size_t>(i)]] =
                saved.MustLeave[static_cast<std::size_t>(i)];
        }
    }

private:
    struct Neighbours {
        std::array<std::uint8_t, 4> Cell{};
        int Count = 0;
    };

    int Distance(int tile, int cell) const {
        const auto t = static_cast<std::size_t>(tile);
        const auto c = static_cast<std::size_t>(cell);
        return std::abs(FRowOf[c] - FTargetRow[t]) + std::abs(FColOf[c] - FTargetCol[t]);
    }

    int RowMustLeave(int row) const;
    int ColumnMustLeave(int col) const;

    void Recount(int line, int mustLeave, Saved& saved) {
        const auto l = static_cast<std::size_t>(line);
        const auto n = static_cast<std::size_t>(saved.Lines++);
        saved.Line[n] = static_cast<std::uint8_t>(line);
        saved.MustLeave[n] = FMustLeave[l];
        FConflicts += mustLeave - FMustLeave[l];
        FMustLeave[l] = static_cast<std::uint8_t>(mustLeave);
    }

    int FCols;
    int FCellCount;
    std::array<std::uint8_t, MaxGridCells> FRowOf{};
    std::array<std::uint8_t, MaxGridCells> FColOf{};
    std::array<Neighbours, MaxGridCells> FNeighbours{};
    std::array<std::uint8_t, MaxGridCells> FTargetRow{}; // of each tile
    std::array<std::uint8_t, MaxGridCells> FTargetCol{};

    // The position and its estimate (see above).
    std::array<std::uint8_t, MaxGridCells> FTileAt{};
    std::array<std::uint8_t, MaxGridCells> FCellOf{};
    int FManhattan = 0;
    std::array<std::uint8_t, 2 * MaxSide> FMustLeave{};
    int FConflicts = 0;
};

} // namespace qx::solver
