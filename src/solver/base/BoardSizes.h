#pragma once

#include <string>

namespace qx::solver {

// Boards of at most this many cells get a solution proven shortest.
inline constexpr int MaxCellsShortest = 16;

// The largest side of a board that gets an answer.
inline constexpr int MaxGridSide = 10;
inline constexpr int MaxGridCells = MaxGridSide * MaxGridSide;

// How qx-solve answers a board of `cols` x `rows`.
enum class Answering {
    Shortest, // a solution proven shortest
    Short,    // a short solution, not proven shortest
    Refused,  // larger than the boards answered
};
Answering AnsweringFor(int cols, int rows);

// "4×4": columns first, as the game's files store them.
std::string SizeName(int cols, int rows);

} // namespace qx::solver
