/*
 * Checks how board positions are read from text and written back. Tables of short texts go through
 * the readers, and each entry fixes either the whole result (shape, cells, labels) or the fault
 * and its place. Larger inputs come from two files of positions and from boards shuffled in
 * memory. BoardText and ReadPosition are also run against each other: what the first writes, the
 * second must read as the same board. In the cells the empty one is 0, whatever mark the text
 * uses.
 */
#include "base/PositionText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace qx::solver {
namespace {

using Fault = PositionTextFault;

// Labels holds the numbers that stand before the cells, in their order; most texts have none, so
// it defaults to empty.
struct Good {
    std::string Text;
    int Cols;
    int Rows;
    std::vector<std::int32_t> Cells;
    std::vector<std::int64_t> Labels = {};
};

TEST(ReadPosition, RowsByShapeInEveryWritingThatIsAllowed) {
    const std::vector<std::int32_t> eight{1, 2, 3, 4, 0, 5, 7, 8, 6};
    // A line break or a slash ends a row. A single row without a closing slash gets its shape from
    // its count: 9 numbers make 3x3 and 4 make 2x2, so "1 2 3 0/" needs the slash to be 4x1.
    // Numbers left over in front become labels: 18 are 2 labels and 16 cells, 5 are 1 label and 4
    // cells.
    const std::vector<Good> cases = {
        {"1 2 3 / 4 . 5 / 7 8 6", 3, 3, eight},
        {"1 2 3\n4 0 5\n7 8 6\n", 3, 3, eight},
        {"1,2,3/4,0,5/7,8,6", 3, 3, eight},
        {"1, 2 ,3 /4 ,0, 5/ 7\t8 6", 3, 3, eight},
        {"1 2 3/\n4 . 5/\n\n7 8 6/\n", 3, 3, eight},
        {"# a comment\n\n  1 2 3 # the first row\n4 . 5\n7 8 6", 3, 3, eight},
        {"1 2 3\r\n4 . 5\r\n7 8 6\r\n", 3, 3, eight},
        {"1 2 3 4 0 5 7 8 6", 3, 3, eight},
        {"01 002 3 0", 2, 2, {1, 2, 3, 0}},
        {"1 2 0 /", 3, 1, {1, 2, 0}},
        {"1 2 3 0/", 4, 1, {1, 2, 3, 0}},
        {"1\n2\n.\n", 1, 3, {1, 2, 0}},
        {".", 1, 1, {0}},
        {"0\n", 1, 1, {0}},
        // Published sets: a number and a length, or a length, before the cells.
        {"  1 57  13  6  8 12 15 14  0 10 11  7  4  5  9  1  3  2",
         4,
         4,
         {13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2},
         {1, 57}},
        {"99 1 2 3 0", 2, 2, {1, 2, 3, 0}, {99}},
        {"123456789 1 2 3 0", 2, 2, {1, 2, 3, 0}, {123456789}},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.Text);
        const TypedPosition position = ReadPosition(c.Text);
        ASSERT_EQ(position.Fault, Fault::None);
        EXPECT_EQ(position.Cols, c.Cols);
        EXPECT_EQ(position.Rows, c.Rows);
        EXPECT_EQ(position.Cells, c.Cells);
        EXPECT_EQ(position.Labels, c.Labels);
    }
}

// Line and Column count from 1 and mark where the faulty piece starts; both are 0 when the text
// holds nothing to point at. For RaggedRows, Expected is the length of the first row and Found
// that of the row at fault. For NotSquare, Expected stays 0 and Found is how many numbers were
// read.
struct Bad {
    std::string Text;
    Fault What;
    int Line;
    int Column;
    int Expected = 0;
    int Found = 0;
};

// Puts the gap between numbers only, not at the ends, so columns can be worked out: in Numbers(0,
// 11) the ten one-digit numbers and their gaps fill columns 1 to 20, and 10 starts at column 21.
std::string Numbers(int from, int count, std::string_view gap = " ") {
    std::string text;
    for (int n = from; n < from + count; ++n) {
        text += (n == from ? "" : std::string(gap)) + std::to_string(n);
    }
    return text;
}

TEST(ReadPosition, TheFirstFaultWithItsPlace) {
    std::string elevenRows;
    for (int row = 0; row < 11; ++row) {
        elevenRows += std::to_string(row) + "\n";
    }
    // "5 0" and "1 2 3" are not taken as labels before a 1x1 board. ". 1 2 3 0" has the count of
    // one label and a 2x2 board, but a dot cannot be a label. In the last case 100 cells and 2
    // labels allow 102 numbers; these fill 9 * 2 + 90 * 3 + 3 * 4 = 300 columns, so the 103rd
    // starts at 301.
    const std::vector<Bad> cases = {
        {"", Fault::Empty, 0, 0},
        {"# nothing\n\n \t\n", Fault::Empty, 0, 0},
        {"1 2 x/3 0", Fault::NotANumber, 1, 5},
        {"1 2\n3a 0", Fault::NotANumber, 2, 1},
        {"1 2 +3 0", Fault::NotANumber, 1, 5},
        {"1 - 2 0", Fault::NotANumber, 1, 3},
        {"1,,2/3 0", Fault::MissingNumber, 1, 3},
        {",1 2/3 0", Fault::MissingNumber, 1, 1},
        {"1 2,/3 0", Fault::MissingNumber, 1, 4},
        {"1 2,\n3 0", Fault::MissingNumber, 1, 4},
        {"1 2 3 0,", Fault::MissingNumber, 1, 8},
        {"1 2//3 0", Fault::EmptyRow, 1, 5},
        {"/1 2/3 0", Fault::EmptyRow, 1, 1},
        {"1 2/\n/3 0", Fault::EmptyRow, 2, 1},
        {"1 2/3 100", Fault::NumberTooLarge, 1, 7},
        {"1 2/3 0000000000100", Fault::NumberTooLarge, 1, 7},
        {"1234567890 1 2 3 0", Fault::NumberTooLarge, 1, 1},
        {"1 -2/3 0", Fault::NegativeNumber, 1, 3},
        {". 1 2 3 0", Fault::NotANumber, 1, 1},
        {"1 2 3/4 5/6 7 0", Fault::RaggedRows, 1, 7, 3, 2},
        {"1 2\n 3 4 5\n", Fault::RaggedRows, 2, 2, 2, 3},
        {"1 2 3", Fault::NotSquare, 1, 1, 0, 3},
        {Numbers(0, 7), Fault::NotSquare, 1, 1, 0, 7},
        {"5 0", Fault::NotSquare, 1, 1, 0, 2},
        {Numbers(0, 11) + "/0", Fault::BoardTooLarge, 1, 21},
        {Numbers(0, 11) + "\n1", Fault::BoardTooLarge, 1, 21},
        {"1 2 3/" + Numbers(0, 12), Fault::BoardTooLarge, 1, 27},
        {elevenRows, Fault::BoardTooLarge, 11, 1},
        {Numbers(1, 103), Fault::BoardTooLarge, 1, 9 * 2 + 90 * 3 + 3 * 4 + 1},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.Text);
        const TypedPosition position = ReadPosition(c.Text);
        EXPECT_EQ(position.Fault, c.What);
        EXPECT_EQ(position.Line, c.Line);
        EXPECT_EQ(position.Column, c.Column);
        EXPECT_EQ(position.Expected, c.Expected);
        EXPECT_EQ(position.Found, c.Found);
        // A refused text must leave no cells, so that a caller cannot take a half-read board for a
        // whole one.
        EXPECT_TRUE(position.Cells.empty());
    }
}

// A text of any length is refused at the first number that no board of 10 x 10 can hold.
TEST(ReadPosition, StopsAtTheFirstNumberTooManyOfAHugeText) {
    std::string huge;
    for (int n = 0; n < 1'000'000; ++n) {
        huge += "1 ";
    }
    const TypedPosition position = ReadPosition(huge);
    EXPECT_EQ(position.Fault, Fault::BoardTooLarge);
    // Each "1 " takes two columns: the 102 numbers allowed fill 204, and the one too many starts
    // at 205.
    EXPECT_EQ(position.Column, 2 * 102 + 1);
}

// A file that cannot be opened gives an empty string and no exception, so the caller has to check
// for that.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The cells must be 0 to n - 1, each once, in any order: {1, 2, 3, 0} sorts to {0, 1, 2, 3} and
// passes, {1, 1, 0} sorts to {0, 1, 1} and fails. An empty list passes too, so the shape is
// checked apart.
bool IsWholeBoard(const TypedPosition& position) {
    std::vector<std::int32_t> sorted = position.Cells;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::int32_t> all(sorted.size());
    std::iota(all.begin(), all.end(), 0);
    return sorted == all;
}

// The published sets are read as they stand, one position a line, after their comments.
TEST(ReadPositionLines, ThePublishedSetsAsTheyStand) {
    // The macro comes from the build and names a file; only its folder is used, and both sets are
    // looked for there.
    const std::filesystem::path bench = std::filesystem::path(QX_KORF_FELNER_FILE).parent_path();
    struct Set {
        std::string File;
        std::size_t Count;
        int Side;
        std::size_t Labels;
    };
    for (const Set& set : {Set{"korf_100.txt", 100, 4, 2}, Set{"korf_felner_24.txt", 50, 5, 1}}) {
        SCOPED_TRACE(set.File);
        const std::string text = FileText(bench / set.File);
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(HoldsPositionPerLine(text));
        const std::vector<TypedPosition> positions = ReadPositionLines(text);
        ASSERT_EQ(positions.size(), set.Count);
        for (const TypedPosition& position : positions) {
            // Stops the test at the first line that fails to read and prints its number in the
            // file.
            ASSERT_EQ(position.Fault, Fault::None) << position.Line;
            EXPECT_EQ(position.Cols, set.Side);
            EXPECT_EQ(position.Rows, set.Side);
            EXPECT_EQ(position.Labels.size(), set.Labels);
            EXPECT_TRUE(IsWholeBoard(position));
        }
    }
}

TEST(ReadPositionLines, EachLineOnItsOwnWithItsLineNumber) {
    const std::string text = "# two boards and a slip\n"
                             "1 2 3 0\n"
                             "\n"
                             "1 2 3/4 5 6/7 0 8   # rows on one line\n"
                             "1 2 x 0\n"
                             "1 2\n";
    const std::vector<TypedPosition> positions = ReadPositionLines(text);
    ASSERT_EQ(positions.size(), 4U);
    EXPECT_EQ(positions[0].Fault, Fault::None);
    EXPECT_EQ(positions[0].Line, 2);
    EXPECT_EQ(positions[0].Cols, 2);
    EXPECT_EQ(positions[1].Fault, Fault::None);
    EXPECT_EQ(positions[1].Line, 4);
    EXPECT_EQ(positions[1].Cells, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 0, 8}));
    EXPECT_EQ(positions[2].Fault, Fault::NotANumber);
    EXPECT_EQ(positions[2].Line, 5);
    EXPECT_EQ(positions[2].Column, 5);
    EXPECT_EQ(positions[3].Fault, Fault::NotSquare);
    EXPECT_EQ(positions[3].Line, 6);
    // Without any position the list is empty, where ReadPosition would report Fault::Empty.
    EXPECT_TRUE(ReadPositionLines("# only a comment\n\n").empty());
}

// A board of several rows is never taken for positions one a line, whatever its first row.
TEST(HoldsPositionPerLine, OnlyWhenTwoLinesAreWholeBoards) {
    // In the 4x4 case the first row, ". 1 2 3", would pass alone as a 2x2 board; the second, "4 5
    // 6 7", has no empty cell and settles it. In the last case of two lines the count is right,
    // but 8 stands twice and 0 is missing.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"1 2 3 4 5 6 7 8 0\n8 7 6 5 4 3 2 1 0\n", true},
        {"1 2 3/4 5 6/7 8 0\n1 2 3 0\n", true},
        {"# a comment\n\n1 2 3 0\n\n3 2 1 0\n", true},
        {". 1 2 3\n4 5 6 7\n8 9 10 11\n12 13 14 15\n", false},
        {"1 2\n3 0\n", false},
        {"1 2 3 0\n", false},
        {"1 2 3 4 5 6 7 8 0\n1 2 3 4 5 6 7 8 8\n", false},
        {"", false},
    };
    for (const auto& [text, perLine] : cases) {
        EXPECT_EQ(HoldsPositionPerLine(text), perLine) << text;
    }
}

TEST(BoardText, AlignedRowsThatReadBack) {
    const std::vector<std::int32_t> eight{1, 2, 3, 4, 0, 5, 7, 8, 6};
    EXPECT_EQ(BoardText(3, 3, eight), "1 2 3\n4 . 5\n7 8 6\n");
    EXPECT_EQ(BoardText(3, 3, eight, EmptyCellMark::Zero), "1 2 3\n4 0 5\n7 8 6\n");
    // The fill stops one short of the end, so the last of the 16 cells keeps its 0 and is the
    // empty one.
    std::vector<std::int32_t> fifteen(16);
    std::iota(fifteen.begin(), fifteen.end() - 1, 1);
    EXPECT_EQ(BoardText(4, 4, fifteen), " 1  2  3  4\n 5  6  7  8\n 9 10 11 12\n13 14 15  .\n");
    // A board of one row needs the closing slash to read back: "1 . 2" alone would be three
    // numbers that make no square. For 1x1 the count is enough.
    EXPECT_EQ(BoardText(3, 1, std::vector<std::int32_t>{1, 0, 2}), "1 . 2 /\n");
    EXPECT_EQ(BoardText(1, 1, std::vector<std::int32_t>{0}), ".\n");
    EXPECT_THROW(BoardText(3, 3, fifteen), std::invalid_argument);

    // The fixed seed repeats the same shuffles on every run, so a failure can be reproduced.
    std::mt19937 random(10);
    for (int cols = 1; cols <= 10; ++cols) {
        for (int rows = 1; rows <= 10; ++rows) {
            std::vector<std::int32_t> cells(static_cast<std::size_t>(cols * rows));
            std::iota(cells.begin(), cells.end(), 0);
            std::shuffle(cells.begin(), cells.end(), random);
            for (const EmptyCellMark mark : {EmptyCellMark::Dot, EmptyCellMark::Zero}) {
                // Covers the 100 shapes up to 10x10 with both marks; the largest cell, 99, is also
                // the largest number a cell may hold.
                const TypedPosition back = ReadPosition(BoardText(cols, rows, cells, mark));
                ASSERT_EQ(back.Fault, Fault::None) << cols << "x" << rows;
                EXPECT_EQ(back.Cols, cols);
                EXPECT_EQ(back.Rows, rows);
                EXPECT_EQ(back.Cells, cells);
            }
        }
    }
}

} // namespace
} // namespace qx::solver
