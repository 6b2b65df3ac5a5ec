#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qx::solver {

// The moves of a game in the two ways they are written:
//  - by tile: the number of each tile pressed, in order, as qx-solve prints its answers;
//  - by direction: for each move the way the moved TILE slides, as players of sliding puzzles
//    write them: U up, D down, L left, R right. The empty cell goes the other way: after "L"
//    the tile that stood right of the empty cell stands where the empty cell was.
// On the board 1 2 / . 3 pressing 3 is "L"; on 1 2 3 / 4 . 5 / 7 8 6 pressing 5, then 6, is
// "LU".
enum class Direction : std::uint8_t { Up, Down, Left, Right };
enum class MoveNotation : std::uint8_t { Tiles, Directions };

char LetterOf(Direction direction);

// Moves as they were written, in one of the notations.
struct MoveList {
    MoveNotation Notation = MoveNotation::Tiles;
    std::vector<int> Tiles;            // when by tile
    std::vector<Direction> Directions; // when by direction
};

enum class MoveTextFault : std::uint8_t {
    None,
    NotAMove,       // a word that is neither digits nor letters U, D, L, R
    MixedNotations, // a tile among directions, or a direction among tiles
    NumberTooLarge, // a tile of more than nine digits
};

struct ParsedMoves {
    MoveTextFault Fault = MoveTextFault::None;
    std::size_t Argument = 0; // where the fault is: the argument, from 0,
    std::size_t Column = 0;   // and its byte, from 1
    MoveList Moves;
};

// Moves written over `arguments` (the words of a command line, or one text): each argument is
// split into words at blanks and commas. A word of digits is one tile; a word of the letters U,
// D, L and R, in capitals or small letters alike, is one direction a letter ("RDLU", "R D L U"
// and "r,d,l,u" are the same four moves). The first word decides the notation; nothing at all
// is no move, by tile.
ParsedMoves ParseMoves(std::span<const std::string_view> arguments);

// How the moves went from a position.
struct ReplayedMoves {
    bool Legal = false;       // every move could be made
    std::size_t Made = 0;     // the moves made before the first that could not be, if any
    bool ReachesGoal = false; // every move made and the board in the goal after the last
    // The moves made, in both notations: each the other's conversion.
    std::vector<int> Tiles;
    std::vector<Direction> Directions;
    std::vector<std::int32_t> Cells; // the position after the moves made
};

// Makes `moves` one by one from `cells`, a board of `cols` x `rows` row by row with one empty
// cell, 0 (std::invalid_argument else), and the tiles 1 to n - 1 once each, up to the first
// move that cannot be made: a tile that is not next to the empty cell or not on the board, a
// direction with no tile on that side of the empty cell. The goal: the tiles 1, 2... row by
// row and the empty cell last.
ReplayedMoves ReplayMoves(int cols, int rows, std::span<const std::int32_t> cells,
                          const MoveList& moves);

// The moves as words: the tiles' numbers, or the directions' letters.
std::vector<std::string> MoveWords(const MoveList& moves);

// `words` laid out in lines of at most `width` bytes, `gap` between two words on a line; a word
// longer than the width stands alone on its line, and no word is ever broken. Width 0: all on
// one line. No line for no word.
std::vector<std::string> WrapWords(std::span<const std::string> words, std::size_t width,
                                   std::string_view gap = " ");

} // namespace qx::solver
