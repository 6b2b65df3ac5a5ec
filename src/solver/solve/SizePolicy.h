// Which boards qx-solve answers, and how: decided here, once, for every board.
#pragma once

namespace qx::solver {

// How a board of `cols` x `rows` is answered.
enum class Answering {
    Shortest, // a solution proven shortest: boards of at most MaxCellsShortest cells
    Short,    // a short solution, not always proven shortest: the others up to MaxGridSide a side
    Refused,  // larger than the boards answered
};
Answering AnsweringFor(int cols, int rows);

} // namespace qx::solver
