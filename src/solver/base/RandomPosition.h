#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace qx::solver {

// A position drawn uniformly from the solvable positions of a board of `cols` x `rows` (each 1
// to MaxGridSide; std::invalid_argument else), row by row, 0 the empty cell. The same seed
// gives the same position on every machine and with every compiler: std::mt19937_64 is
// specified to the bit, and its numbers are taken as follows, not by the standard library's
// distributions, whose results each library chooses for itself.
//  - A number below n: the engine's next number x, drawn again while x < 2^64 mod n, then
//    x mod n (every value equally likely).
//  - A board of one row or one column: the tiles can never pass each other, so the solvable
//    positions are the tiles in order with the empty cell on any of the n cells: on cell k, k a
//    number below n.
//  - Any other board: from the goal (1, 2, ..., n - 1, then 0), for i from n - 1 down to 1 the
//    cells i and j exchanged, j a number below i + 1 (every order equally likely); then, if it
//    cannot reach the goal, the first two tiles exchanged, which turns each position that
//    cannot into one that can and no two into the same one.
std::vector<std::int32_t> RandomPosition(int cols, int rows, std::mt19937_64& engine);

// A number below `bound` (at least 1), every one equally likely, drawn as above.
std::size_t UniformBelow(std::size_t bound, std::mt19937_64& engine);
std::vector<std::int32_t> RandomPosition(int cols, int rows, std::uint64_t seed);

} // namespace qx::solver
