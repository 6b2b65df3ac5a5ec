#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qx::solver {

// Positions typed as text, and boards written as text.
//
// A position is rows of numbers, row by row from the top, each row from the left; 0 or "."
// is the empty cell:
//     1 2 3 / 4 . 5 / 7 8 6        or, on three lines,        1 2 3
//                                                             4 . 5
//                                                             7 8 6
//  - Numbers are written in decimal digits and separated by blanks (spaces, tabs), or by a
//    comma with or without blanks around it ("1,2,3" and "1, 2, 3" are "1 2 3"). A comma with
//    no number before or after it in its row is a fault.
//  - Rows are separated by "/" or by the end of a line. A "/" ends the row before it, which must
//    hold a number; the end of a line ends a row that holds one, so that lines ending in "/" and
//    blank lines add no row.
//  - "#" begins a comment, up to the end of its line. A carriage return counts as a blank, so
//    that files with Windows line ends read alike.
//  - The size is the shape: as many columns as the first row has numbers (every row the same),
//    as many rows as there are. A position written as one row without any "/" is a square board
//    when its count of numbers is a square: "1 2 3 4 5 6 7 8 0" is 3 x 3. When the count is a
//    square of a side of at least 2 plus one or two, the first one or two numbers are labels,
//    not cells (the number of the position in a published set, its known shortest length),
//    so that the lines of such sets read as they are: 18 numbers are two labels and a 4 x 4
//    board, 26 one label and a 5 x 5 one. Any other count on such a line is a fault. One row of
//    cells is written with a "/" after it: "1 2 0 /" is a board of 3 x 1.
//  - Boards have at most 10 columns and 10 rows; a cell's number is at most 99, a label's has at
//    most nine digits.
// Reading stops at the first fault, having kept no more numbers than one board of 10 x 10 and
// its labels can hold, whatever the length of the text.

enum class PositionTextFault : std::uint8_t {
    None,
    Empty,          // the text holds no number
    NotANumber,     // a word that is neither digits nor "."
    MissingNumber,  // a comma with no number before or after it in its row
    EmptyRow,       // a "/" with no number before it in its row
    NumberTooLarge, // a cell above 99, a label of more than nine digits
    NegativeNumber, // "-" and digits
    RaggedRows,     // a row with another count of numbers than the first
    NotSquare,      // one row without "/" whose count is no square (plus one or two labels)
    BoardTooLarge,  // more than 10 columns or rows
};

// A position read from text, or what is wrong with it.
struct TypedPosition {
    PositionTextFault Fault = PositionTextFault::None;
    // Where the fault is: the line (from 1) and the byte in it (from 1); on success, the start
    // of the position. 0 for a text without a number.
    int Line = 0;
    int Column = 0;
    // RaggedRows: the count of numbers of the first row and of the row at fault; NotSquare:
    // the count of numbers on the line (Expected 0).
    int Expected = 0;
    int Found = 0;

    int Cols = 0;
    int Rows = 0;
    std::vector<std::int32_t> Cells;  // row by row, 0 the empty cell
    std::vector<std::int64_t> Labels; // the numbers before the cells of a one-row position
};

// The whole of `text` as one position (typed on the command line, or a file of one board).
TypedPosition ReadPosition(std::string_view text);

// Each line of `text` that holds a number as a position of its own, in order (a file of many,
// such as a published set of positions); lines that are blank or only a comment are skipped.
// Each position read, or fault, with its line.
std::vector<TypedPosition> ReadPositionLines(std::string_view text);

// Whether `text` is read one position per line: when its first two lines that hold a number
// are each a whole board on their own, every tile from 0 to the number of cells less one once.
// Two rows of one board can never be that, as both would hold the empty cell; a text of one
// such line is the same position read either way.
bool HoldsPositionPerLine(std::string_view text);

enum class EmptyCellMark : std::uint8_t { Dot, Zero };

// The board as text that ReadPosition reads back: one row a line, each line ended by a line
// feed, the numbers right-aligned in columns as wide as the widest and one blank apart, the
// empty cell as `mark`; a single row of more than one cell ends in " /". `cells` holds `cols`
// x `rows` numbers (std::invalid_argument else).
std::string BoardText(int cols, int rows, std::span<const std::int32_t> cells,
                      EmptyCellMark mark = EmptyCellMark::Dot);

} // namespace qx::solver
