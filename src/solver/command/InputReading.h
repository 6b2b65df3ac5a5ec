// The positions an input named on the command line holds: a saved game, judged by its header
// before its cells are read, or positions written as text, in a file or typed.
#pragma once

#include "command/CommandLine.h"
#include "command/PositionName.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qx::solver {

// A position read, or why there is none.
struct InputPosition {
    PositionName Name;
    int Status = 0;      // 0: the cells are there; else the SolveStatus of the problem
    std::string Problem; // the problem, for standard error (without the program and the name)
    // The size: of the position read, and of a board its header refused for its size.
    int Cols = 0;
    int Rows = 0;
    std::vector<std::int32_t> Cells;  // row by row, 0 the empty cell
    std::vector<std::int64_t> Labels; // the numbers before the cells of a line of a set
};

// The most bytes of text read as positions, whatever the source: ample for the published sets
// of positions, written one a line, and a bound on what a text can make the program hold.
inline constexpr std::uint64_t MaxPositionTextBytes = std::uint64_t{16} << 20;

// Calls `each` with every position `input` holds, in order, each as soon as it is read: a file
// named is a saved game, unless `asText`; a text holds one position, over any number of lines,
// unless its first two lines that hold numbers are each a whole board (HoldsPositionPerLine):
// then each line is one, named by its line. A saved game's header is judged first: a board
// larger than those answered is refused by its size before a cell is read, so that a header
// cannot make the program read or hold more than a board of 10 x 10.
// `typedNumber` is the number that names a typed position.
void ReadInput(const CommandLine::Input& input, int typedNumber, bool asText,
               const std::function<void(InputPosition)>& each);

} // namespace qx::solver
