// The shape of a board of at most 32 cells: its neighbourhoods, distances and goal.
#pragma once

#include <array>
#include <cstdint>

namespace qx::solver {

// Pattern tables and searches work on boards of at most this many cells, so that a set of
// cells fits in one 32-bit word.
inline constexpr int MaxCells = 32;

using CellMask = std::uint32_t;

// The number of cells in `cells` (a set of at most MaxCells), by a table of the bytes rather
// than std::popcount, which the baseline x86-64 instruction set lacks and which costs the table
// build far more as a library call (bench/solver_figures.md).
inline constexpr std::array<std::uint8_t, 256> CellCountOfByte = [] {
    std::array<std::uint8_t, 256> counts{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (unsigned bits = byte; bits != 0; bits &= bits - 1) {
            ++counts[byte];
        }
    }
    return counts;
}();

inline int CountCells(CellMask cells) {
    return CellCountOfByte[cells & 0xFFU] + CellCountOfByte[(cells >> 8) & 0xFFU] +
           CellCountOfByte[(cells >> 16) & 0xFFU] + CellCountOfByte[cells >> 24];
}

// Tile on each cell, row by row from the top-left cell; 0 marks the empty cell.
using Cells = std::array<std::uint8_t, MaxCells>;

// A board of Cols x Rows cells (at most MaxCells): its neighbourhoods and distances. In the
// goal, tile t stands on cell t - 1 and the empty cell is the last one.
class Shape {
public:
    Shape(int cols, int rows);

    int Cols() const { return FCols; }
    int Rows() const { return FRows; }
    int CellCount() const { return FCols * FRows; }
    bool IsSquare() const { return FCols == FRows; }
    CellMask AllCells() const { return FAll; }
    CellMask Neighbours(int cell) const { return FNeighbours[static_cast<std::size_t>(cell)]; }

    int GoalCell(int tile) const { return tile == 0 ? CellCount() - 1 : tile - 1; }
    // The tile whose goal cell is `cell`, 0 for the last cell.
    int GoalTile(int cell) const { return cell == CellCount() - 1 ? 0 : cell + 1; }
    int Distance(int cellA, int cellB) const {
        return FDistance[static_cast<std::size_t>(cellA)][static_cast<std::size_t>(cellB)];
    }

    // The cells of `within` that can be reached from `seed` by steps between neighbours
    // without leaving `within`.
    CellMask Flood(CellMask seed, CellMask within) const;

    // The board reflected about its main diagonal: Rows x Cols.
    Shape Transposed() const { return {FRows, FCols}; }
    // The cell of the reflected board that cell (row, col) becomes: (col, row).
    int TransposedCell(int cell) const { return (cell % FCols) * FRows + cell / FCols; }
    // The tile of the reflected board, whose goal is the reflection of this one's, that stands
    // for `tile`: the one whose goal cell is the reflection of its own. A move on one board is
    // a move on the other, so both are as far from their goals. 0, the empty cell, stays 0.
    int TransposedTile(int tile) const { return tile == 0 ? 0 : TransposedCell(tile - 1) + 1; }

    friend bool operator==(const Shape& a, const Shape& b) {
        return a.FCols == b.FCols && a.FRows == b.FRows;
    }

private:
    int FCols;
    int FRows;
    CellMask FAll;
    CellMask FNotFirstCol; // cells that a step to the right can reach
    CellMask FNotLastCol;  // cells that a step to the left can reach
    std::array<CellMask, MaxCells> FNeighbours{};
    std::array<std::array<std::uint8_t, MaxCells>, MaxCells> FDistance{};
};

// The goal position of `shape`.
Cells GoalCells(const Shape& shape);

} // namespace qx::solver
