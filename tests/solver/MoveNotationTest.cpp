/*
 * Checks how sliding-puzzle moves, written as tile numbers or as the letters L, U, R and D, are
 * parsed, replayed and wrapped into lines. ParseMoves turns text into a MoveList, ReplayMoves
 * plays that list on a board given row by row with 0 for the empty cell, and MoveWords with
 * WrapWords turns a list back into text. The tests run tables of cases, and wrapping also gets
 * pseudo-random answers. The replay tests get their letter moves through ParseMoves, so a parser
 * error can show up there too.
 */
#include "base/MoveNotation.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qx::solver {
namespace {

std::string Letters(const std::vector<Direction>& directions) {
    std::string letters;
    for (const Direction direction : directions) {
        letters += LetterOf(direction);
    }
    return letters;
}

// Fills the list without the parser, so a test can pass on numbers that are no tile of the board,
// such as 0 or 99.
MoveList ByTile(std::vector<int> tiles) {
    return {MoveNotation::Tiles, std::move(tiles), {}};
}

// The parser's fault is dropped here: a mistyped letter gives an empty list, not a failure at this
// point.
MoveList ByDirection(std::string_view letters) {
    const std::string_view arguments[] = {letters};
    return ParseMoves(arguments).Moves;
}

// The letter of a move is the way its tile slides, checked on boards of 2 x 2 and 3 x 3 and on
// a single line: each notation replays to the other and to the same position.
TEST(ReplayMoves, TheTileSlidesTheWayItsLetterSays) {
    struct Case {
        int Cols, Rows;
        std::vector<std::int32_t> Start;
        std::vector<int> Tiles;
        std::string Directions;
        bool ReachesGoal;
    };
    // The third case from 1 2 / 3 _: 2 slides down, 1 right and 3 up, which leaves 3 1 / _ 2.
    const std::vector<Case> cases = {
        {2, 2, {1, 2, 0, 3}, {3}, "L", true}, // 3 right of the empty cell slides left
        {2, 2, {1, 0, 3, 2}, {2}, "U", true}, // 2 below it slides up
        {2, 2, {1, 2, 3, 0}, {2, 1, 3}, "DRU", false},
        {2, 2, {1, 2, 3, 0}, {3}, "R", false}, // 3 left of it slides right
        {3, 3, {1, 2, 3, 4, 0, 5, 7, 8, 6}, {5, 6}, "LU", true},
        {3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 0}, {6, 5, 4}, "DRR", false},
        {3, 1, {1, 0, 2}, {2}, "L", true},
        {1, 3, {0, 1, 2}, {1, 2}, "UU", true},
        {3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 0}, {}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Directions);
        const ReplayedMoves byTile = ReplayMoves(c.Cols, c.Rows, c.Start, ByTile(c.Tiles));
        const ReplayedMoves byDirection =
            ReplayMoves(c.Cols, c.Rows, c.Start, ByDirection(c.Directions));
        // Whichever notation went in, the result must carry both, so the two replays meet the same
        // expectations.
        for (const ReplayedMoves& replayed : {byTile, byDirection}) {
            EXPECT_TRUE(replayed.Legal);
            EXPECT_EQ(replayed.Made, c.Tiles.size());
            EXPECT_EQ(replayed.ReachesGoal, c.ReachesGoal);
            EXPECT_EQ(replayed.Tiles, c.Tiles);
            EXPECT_EQ(Letters(replayed.Directions), c.Directions);
        }
        EXPECT_EQ(byTile.Cells, byDirection.Cells);
    }
}

TEST(ReplayMoves, StopsAtTheFirstMoveThatCannotBeMade) {
    // The board 1 2 3 / 4 _ 5 / 7 8 6, two moves from the goal: 5 slides left, then 6 up.
    const std::vector<std::int32_t> eight{1, 2, 3, 4, 0, 5, 7, 8, 6};
    struct Case {
        MoveList Moves;
        std::size_t Made;
    };
    // After 5 the empty cell has index 5 and 7 has index 6, yet they lie in different rows:
    // neighbouring indexes alone do not make a move legal. In "DD", 2 slides down and the empty
    // cell is then in the top row, with no tile above it.
    const std::vector<Case> cases = {
        {ByTile({5, 7}), 1},     // 7 is not next to the empty cell
        {ByTile({0}), 0},        // the empty cell is no tile
        {ByTile({99}), 0},       // nor a number not on the board
        {ByTile({5, 6, 3}), 2},  // in the goal, 3 is not next to it either
        {ByDirection("LUU"), 2}, // the empty cell in the bottom row: no tile below it
        {ByDirection("RRR"), 1}, // nor, then, left of it
        {ByDirection("DD"), 1},
    };
    for (const Case& c : cases) {
        const ReplayedMoves replayed = ReplayMoves(3, 3, eight, c.Moves);
        EXPECT_FALSE(replayed.Legal);
        EXPECT_FALSE(replayed.ReachesGoal);
        EXPECT_EQ(replayed.Made, c.Made);
        // The tiles reported are those moved before the stop; the refused one is not among them.
        EXPECT_EQ(replayed.Tiles.size(), c.Made);
    }
    // The goal passed on the way is not the goal at the end.
    const ReplayedMoves past = ReplayMoves(3, 3, eight, ByTile({5, 6, 6}));
    // The second 6 slides back down out of the goal, so all three moves are legal.
    EXPECT_TRUE(past.Legal);
    EXPECT_FALSE(past.ReachesGoal);
    // Two empty cells here, and nine cells for a 3 x 2 board below: a bad board throws even with
    // no moves to play, while an illegal move is only reported.
    EXPECT_THROW(ReplayMoves(3, 3, std::vector<std::int32_t>{1, 2, 3, 0, 0, 5, 7, 8, 6}, {}),
                 std::invalid_argument);
    EXPECT_THROW(ReplayMoves(3, 2, eight, {}), std::invalid_argument);
}

TEST(ParseMoves, TilesOrDirectionsOverTheArguments) {
    struct Case {
        std::vector<std::string_view> Arguments;
        MoveNotation Notation;
        std::vector<int> Tiles;
        std::string Directions;
    };
    // Leading zeros do not count towards a number's size: fifteen digits still read as 15. Without
    // any move the notation is Tiles.
    const std::vector<Case> cases = {
        {{"5 6"}, MoveNotation::Tiles, {5, 6}, ""},
        {{"5", "6"}, MoveNotation::Tiles, {5, 6}, ""},
        {{"5,6", " 12\t"}, MoveNotation::Tiles, {5, 6, 12}, ""},
        {{"007", "000000000000015"}, MoveNotation::Tiles, {7, 15}, ""},
        {{"RDLU"}, MoveNotation::Directions, {}, "RDLU"},
        {{"R D L U"}, MoveNotation::Directions, {}, "RDLU"},
        {{"r,d", "Lu"}, MoveNotation::Directions, {}, "RDLU"},
        {{}, MoveNotation::Tiles, {}, ""},
        {{"", " , "}, MoveNotation::Tiles, {}, ""},
    };
    for (const Case& c : cases) {
        const ParsedMoves parsed = ParseMoves(c.Arguments);
        ASSERT_EQ(parsed.Fault, MoveTextFault::None);
        EXPECT_EQ(parsed.Moves.Notation, c.Notation);
        EXPECT_EQ(parsed.Moves.Tiles, c.Tiles);
        EXPECT_EQ(Letters(parsed.Moves.Directions), c.Directions);
    }
}

TEST(ParseMoves, TheFirstFaultWithItsPlace) {
    struct Case {
        std::vector<std::string_view> Arguments;
        MoveTextFault Fault;
        std::size_t Argument;
        std::size_t Column;
    };
    // Arguments count from 0, columns from 1. In "5R-" the character that is no move is reported
    // at column 3, ahead of the mixed notations at column 2. A number too large is placed at its
    // first digit, leading zeros included.
    const std::vector<Case> cases = {
        {{"5", "R"}, MoveTextFault::MixedNotations, 1, 1},
        {{"RD 5"}, MoveTextFault::MixedNotations, 0, 4},
        {{"5R"}, MoveTextFault::MixedNotations, 0, 2},
        {{"R5"}, MoveTextFault::MixedNotations, 0, 2},
        {{"X"}, MoveTextFault::NotAMove, 0, 1},
        {{"5 6 -1"}, MoveTextFault::NotAMove, 0, 5},
        {{"LU", "RDLUX"}, MoveTextFault::NotAMove, 1, 5},
        {{"5R-"}, MoveTextFault::NotAMove, 0, 3},
        {{"1234567890"}, MoveTextFault::NumberTooLarge, 0, 1},
        {{"1 0001234567890"}, MoveTextFault::NumberTooLarge, 0, 3},
    };
    for (const Case& c : cases) {
        const ParsedMoves parsed = ParseMoves(c.Arguments);
        EXPECT_EQ(parsed.Fault, c.Fault);
        EXPECT_EQ(parsed.Argument, c.Argument);
        EXPECT_EQ(parsed.Column, c.Column);
        // Moves read before the fault are not handed back, such as the "LU" ahead of "RDLUX".
        EXPECT_TRUE(parsed.Moves.Tiles.empty() && parsed.Moves.Directions.empty());
    }
}

TEST(WrapWords, NeverBreaksAWord) {
    const std::vector<std::string> words{"1", "22", "333"};
    struct Case {
        std::size_t Width;
        std::vector<std::string> Lines;
    };
    // The whole text takes 8 characters and "1 22" takes 4, so widths 8 and 4 just fit, while 7
    // and 3 break. Width 0 sets no limit.
    for (const Case& c : {Case{0, {"1 22 333"}}, Case{8, {"1 22 333"}}, Case{7, {"1 22", "333"}},
                          Case{4, {"1 22", "333"}}, Case{3, {"1", "22", "333"}},
                          Case{2, {"1", "22", "333"}}, Case{1, {"1", "22", "333"}}}) {
        EXPECT_EQ(WrapWords(words, c.Width), c.Lines) << c.Width;
    }
    EXPECT_EQ(WrapWords(MoveWords(ByTile({12, 1, 10, 14})), 5),
              (std::vector<std::string>{"12 1", "10 14"}));
    // With an empty separator the letters stand side by side, and two fill a width of 2.
    EXPECT_EQ(WrapWords(MoveWords(ByDirection("RDLUR")), 2, ""),
              (std::vector<std::string>{"RD", "LU", "R"}));
    EXPECT_TRUE(WrapWords({}, 10).empty());

    // Any answer at any width: the words in order, each line within the width or one word.
    std::mt19937 random(5);
    for (std::size_t width = 1; width <= 40; ++width) {
        std::vector<int> tiles(200);
        for (int& tile : tiles) {
            tile = static_cast<int>(random() % 120);
        }
        const std::vector<std::string> answer = MoveWords(ByTile(tiles));
        std::vector<std::string> again;
        for (const std::string& line : WrapWords(answer, width)) {
            std::istringstream split(line);
            std::size_t count = 0;
            for (std::string word; split >> word; ++count) {
                again.push_back(word);
            }
            // A word of three digits cannot fit widths 1 and 2, so a line may be too long only
            // when it holds a single word.
            EXPECT_TRUE(line.size() <= width || count == 1) << line;
            // Reading words with >> skips runs of spaces, so a doubled separator has to be looked
            // for in the line itself.
            EXPECT_EQ(line.find("  "), std::string::npos);
        }
        EXPECT_EQ(again, answer);
    }
}

} // namespace
} // namespace qx::solver
