// An answer pressed out on the game's own board, as the player would press it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qx::solver {

// How pressing a list of tiles on the game's own board went.
struct Replay {
    bool Legal = false;    // every press moved its tile into the empty cell
    bool Solved = false;   // and the board ended in the goal
    std::size_t Moves = 0; // the presses that moved a tile, up to the first that did not
};

// Presses `tiles` one by one on the core's Board laid out from `cells` (row by row, on a
// board of `cols` x `rows`), as the player presses them: the cell holding the tile, turned
// into a move by MoveForPress. A tile that is not on the board, or not next to the empty cell,
// stops the replay; cells that do not fill the board are not replayed at all.
Replay ReplayOnBoard(int cols, int rows, std::span<const std::int32_t> cells,
                     std::span<const int> tiles);

} // namespace qx::solver
