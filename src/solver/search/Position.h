// A position on any board answered, and the presses that change it.
#pragma once

#include "base/BoardSizes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace qx::solver {

// A position on a board of at most MaxGridCells cells and MaxSide a side, which holds every
// board answered: the tile on each cell, row by row from the top-left cell, 0 for the empty cell.
// In the goal, tile t stands on cell t - 1 and the empty cell is the last one.
class Position {
public:
    // `cells`: one empty cell and the tiles 1 to cols x rows - 1 (std::invalid_argument else).
    Position(int cols, int rows, std::span<const std::int32_t> cells);
    static Position Goal(int cols, int rows);

    int Cols() const { return FCols; }
    int Rows() const { return FRows; }
    int CellCount() const { return FCols * FRows; }
    int TileAt(int cell) const { return FTileAt[static_cast<std::size_t>(cell)]; }
    int CellOf(int tile) const { return FCellOf[static_cast<std::size_t>(tile)]; }
    int EmptyCell() const { return CellOf(0); }
    int Distance(int cellA, int cellB) const;
    bool AreNeighbours(int cellA, int cellB) const { return Distance(cellA, cellB) == 1; }
    bool IsGoal() const;

    // Slides `tile`, which must stand next to the empty cell (std::logic_error else), into it.
    void Press(int tile);

    // The tiles row by row, as the game stores them.
    std::vector<std::int32_t> Values() const;

    friend bool operator==(const Position& a, const Position& b) {
        return a.FCols == b.FCols && a.FRows == b.FRows && a.FTileAt == b.FTileAt;
    }

private:
    Position(int cols, int rows);

    int FCols;
    int FRows;
    std::array<std::uint8_t, MaxGridCells> FTileAt{};
    std::array<std::uint8_t, MaxGridCells> FCellOf{};
};

// The positions along `tiles` pressed one by one from `start`: element i is the one after i
// presses. A press of a tile away from the empty cell throws std::logic_error.
std::vector<Position> PositionsAlong(const Position& start, std::span<const int> tiles);

} // namespace qx::solver
