// The game's window under Wine as a player meets it, and its files read and written by this
// (Linux) build's readers and writers.
#include "Board.h"
#include "Cp1251.h"
#include "Records.h"
#include "SavedGame.h"
#include "support/BoardCells.h"
#include "wine/WineSupport.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <vector>

namespace qx::test {
namespace {

class WineGameWindow : public WineGame {
protected:
    void StartGame() { WineGame::StartGame((windowsBuild / "qx.exe").string()); }
};

// The picture of the board: 200 by 200 pixels of cells, each tile a teal square in a black frame
// two pixels wide with its white number, the empty cell purple all over.
TEST_F(WineGameWindow, TheBoardShowsItsCellsInTheirColoursAndFrames) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const Screenshot screen = display.Grab();
    int empty = 0;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            SCOPED_TRACE(testing::Message() << "cell " << row << "," << col);
            const int left = board.first + col * 50;
            const int top = board.second + row * 50;
            if (CellFace(screen, col, row) == Purple) {
                ++empty;
                for (int y = 0; y < 50; ++y) {
                    for (int x = 0; x < 50; ++x) {
                        ASSERT_EQ(screen.At(left + x, top + y), Purple) << x << "," << y;
                    }
                }
                continue;
            }
            int white = 0;
            for (int y = 0; y < 50; ++y) {
                for (int x = 0; x < 50; ++x) {
                    const Rgb c = screen.At(left + x, top + y);
                    if (x < 2 || y < 2 || x > 47 || y > 47) {
                        ASSERT_EQ(c, Black) << x << "," << y;
                    } else if (x == 2 || y == 2 || x == 47 || y == 47) {
                        ASSERT_EQ(c, Teal) << x << "," << y;
                    }
                    white += c == White ? 1 : 0;
                }
            }
            EXPECT_GT(white, 20) << "no number";
        }
    }
    EXPECT_EQ(empty, 1);
    // The board ends where the client area ends: the window's frame follows it.
    for (int i = 0; i < 200; i += 10) {
        for (const auto& [x, y] : {std::pair{board.first + 200, board.second + i},
                                   std::pair{board.first + i, board.second + 200}}) {
            const Rgb c = screen.At(x, y);
            EXPECT_FALSE(c == Black || c == Teal || c == Purple) << x << "," << y;
        }
    }
}

// A press beside the empty cell moves the tile, and the counter then reads 1, as the game saved
// through the save dialog (a name typed without its extension) says: its file, read by this
// build's reader, is byte for byte the one this build writes of that board.
TEST_F(WineGameWindow, APressBesideTheEmptyCellMovesATileAndTheCounterReadsOne) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const Screenshot start = display.Grab();
    int emptyCol = -1;
    int emptyRow = -1;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (CellFace(start, col, row) == Purple) {
                emptyCol = col;
                emptyRow = row;
            }
        }
    }
    ASSERT_GE(emptyCol, 0) << "no empty cell";
    const int col = emptyCol > 0 ? emptyCol - 1 : emptyCol + 1;
    Click(col, emptyRow);
    EXPECT_TRUE(WaitFor([&] {
        const Screenshot now = display.Grab();
        return CellFace(now, col, emptyRow) == Purple && CellFace(now, emptyCol, emptyRow) == Teal;
    })) << "the tile did not move";
    // The counter at the right of the menu bar above the board was written anew.
    const Screenshot moved = display.Grab();
    bool counterRewritten = false;
    for (int y = board.second - 18; y < board.second - 2; ++y) {
        for (int x = board.first; x < board.first + 200; ++x) {
            counterRewritten = counterRewritten || !(moved.At(x, y) == start.At(x, y));
        }
    }
    EXPECT_TRUE(counterRewritten);

    ExpectWindowAfter([&] { Key("ctrl+s"); }, "the save dialog");
    Type("moved");
    Key("Return");
    const std::filesystem::path saved = folder / "moved.qx";
    ASSERT_TRUE(WaitFor([&] { return ReadBytes(saved).size() == 77; }))
        << "no game saved in the current folder";
    const Bytes bytes = ReadBytes(saved);
    const SavedGameDecoding decoding = DecodeSavedGame(bytes);
    ASSERT_EQ(decoding.Fault, SavedGameFault::None);
    EXPECT_EQ(decoding.Game.Moves, 1);
    EXPECT_EQ(decoding.Game.Cell(emptyRow, col), 0);
    EXPECT_NE(decoding.Game.Cell(emptyRow, emptyCol), 0);
    Board laid;
    ASSERT_EQ(ApplySavedGame(laid, decoding.Game, [] { return std::int64_t{0}; }),
              SavedGameApplying::Applied);
    EXPECT_EQ(EncodeSavedGame(laid), bytes);
}

// A game that this build wrote, one move from the goal, loaded through the load dialog (its
// path typed) and saved again gives the same bytes; won, with a records file that this build
// wrote, it asks for the name, which enters the records file, which this build reads back.
TEST_F(WineGameWindow, ANearlySolvedGameIsLoadedWonAndTheNameEntersTheRecords) {
    Board nearly = GoalWithEmptyAt(4, 4, 2, 3); // 15 to the right of the empty cell
    nearly.SetMoves(41);
    const Bytes game = EncodeSavedGame(nearly);
    WriteBytes(folder / "nearly.qx", game);
    const std::vector<TRecordEntry> former{MakeRecordEntry(*Utf8ToCp1251("Аноним"), 100)};
    WriteBytes(folder / "qx.rec", EncodeRecords(former));

    ASSERT_NO_FATAL_FAILURE(StartGame());
    const Screenshot start = display.Grab();
    ExpectWindowAfter([&] { Key("ctrl+l"); }, "the load dialog");
    Type(WindowsPath(folder / "nearly.qx"));
    Key("Return");
    ASSERT_TRUE(WaitFor([&] {
        const Screenshot now = display.Grab();
        return CellFace(now, 2, 3) == Purple && CellFace(now, 3, 3) == Teal &&
               BesideTheWindowAsIn(now, start);
    })) << "the game did not load";

    ExpectWindowAfter([&] { Key("ctrl+s"); }, "the save dialog");
    Type("again");
    Key("Return");
    const std::filesystem::path again = folder / "again.qx";
    ASSERT_TRUE(WaitFor([&] { return ReadBytes(again).size() == game.size(); }));
    EXPECT_EQ(ReadBytes(again), game);
    ExpectGoneLike(start, "the save dialog");

    // The winning press. The name prompt opens with the focus on OK; Tab goes to the name.
    ExpectWindowAfter([&] { Click(3, 3); }, "the name prompt");
    Key("Tab");
    Type("Игрок");
    ExpectWindowAfter([&] { Key("Return"); }, "the records");
    ASSERT_TRUE(WaitFor([&] { return DecodeRecords(ReadBytes(folder / "qx.rec")).size() == 2; }))
        << "the records file was not written";
    Key("Return");
    ExpectGoneLike(start, "the records");

    const Bytes written = ReadBytes(folder / "qx.rec");
    const std::vector<TRecordEntry> records = DecodeRecords(written);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(Cp1251ToUtf8(RecordName(records[0])), "Игрок");
    EXPECT_EQ(records[0].Moves, 42);
    EXPECT_EQ(records[1], former[0]);
    EXPECT_EQ(written, EncodeRecords(records));
}

} // namespace
} // namespace qx::test
