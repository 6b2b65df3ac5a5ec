// The sizes of the boards the solver works on, and how a size is written.
#pragma once

#include <string>

namespace qx::solver {

// Boards of at most this many cells get a solution proven shortest.
inline constexpr int MaxCellsShortest = 16;

// The largest side of a board that gets an answer.
inline constexpr int MaxGridSide = 10;
inline constexpr int MaxGridCells = MaxGridSide * MaxGridSide;

// The longest line of a board answered: a row or column of a board of MaxCellsShortest cells,
// or of one of MaxGridSide x MaxGridSide.
inline constexpr int MaxSide = MaxCellsShortest > MaxGridSide ? MaxCellsShortest : MaxGridSide;

// "4×4": columns first, as the game's files store them.
std::string SizeName(int cols, int rows);

} // namespace qx::solver
