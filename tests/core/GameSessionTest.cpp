// The game session without a window: what it asks of its front end, in which order, and what
// it leaves on the board and on disk.
#include "GameSession.h"

#include "Cp1251.h"
#include "Records.h"
#include "SavedGame.h"
#include "support/BoardCells.h"
#include "support/SavedGameBytes.h"
#include "support/ScratchFolder.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace qx {
namespace {

using test::Bytes;
using test::CellsOf;
namespace fs = std::filesystem;

constexpr std::int64_t Second = 1765790000;

// What the board showed when the front end was asked for something.
struct Seen {
    int cols = 0;
    int rows = 0;
    int moves = 0;
    std::vector<int> cells;

    bool operator==(const Seen&) const = default;
    friend void PrintTo(const Seen& s, std::ostream* out) {
        *out << s.cols << "x" << s.rows << " at " << s.moves << " moves";
    }
};

Seen SeenOn(const Board& board) {
    return {board.Cols(), board.Rows(), board.Moves(), CellsOf(board)};
}

// Stands in for a front end: notes every call as one line, in order, with what the board held
// at repaints and messages, and answers the name prompt and the file dialogs as queued.
class FakeFrontEnd final : public GameFrontEnd {
public:
    void ShowMessage(std::string_view text, std::string_view caption) override {
        calls.push_back("message " + std::string(caption) + ": " + std::string(text));
        seen.push_back(SeenOn(session->GameBoard()));
    }
    std::string AskName(std::string_view prompt) override {
        calls.push_back("name? " + std::string(prompt));
        // Left alone, the edit box holds what it opened with.
        return Next(names, std::string("Аноним"));
    }
    void ShowRecords(const std::vector<std::string>& lines) override {
        std::string call = "records:";
        for (const std::string& line : lines) {
            call += " [" + line + "]";
        }
        calls.push_back(call);
    }
    std::optional<fs::path> ChooseGameFile(GameFileChoice choice) override {
        calls.push_back(choice == GameFileChoice::Save ? "choose save" : "choose load");
        return Next(files, std::optional<fs::path>());
    }
    void Repaint() override {
        calls.push_back("repaint");
        seen.push_back(SeenOn(session->GameBoard()));
    }
    void ShowMoves(int moves) override { calls.push_back("moves " + std::to_string(moves)); }

    const GameSession* session = nullptr;
    std::vector<std::string> calls;
    std::vector<Seen> seen;
    std::deque<std::string> names;
    std::deque<std::optional<fs::path>> files;

private:
    template <typename T> static T Next(std::deque<T>& queue, T otherwise) {
        if (queue.empty()) {
            return otherwise;
        }
        T next = std::move(queue.front());
        queue.pop_front();
        return next;
    }
};

std::string Message(const char* text, const char* caption = "Ошибка") {
    return std::string("message ") + caption + ": " + text;
}
const std::string CannotOpen = Message("Не удалось открыть файл");
const std::string CannotCreate = Message("Не удалось создать файл");
const std::string Damaged = Message("Файл повреждён или имеет неверный формат");

struct Record {
    std::string name; // UTF-8
    std::int32_t moves;
};

Bytes RecordsFileOf(const std::vector<Record>& records) {
    std::vector<TRecordEntry> entries;
    for (const Record& record : records) {
        entries.push_back(MakeRecordEntry(*Utf8ToCp1251(record.name), record.moves));
    }
    return EncodeRecords(entries);
}

std::string RecordsCall(const std::vector<Record>& records) {
    std::string call = "records:";
    for (const Record& record : records) {
        call += " [" + record.name + " - " + std::to_string(record.moves) + "]";
    }
    return call;
}

std::vector<Record> Ranked(int count, int step) {
    std::vector<Record> records;
    for (int i = 0; i < count; ++i) {
        records.push_back({"r" + std::to_string(i), step * (i + 1)});
    }
    return records;
}

const std::vector<Record> Ties{{"a", 10}, {"b", 20}, {"c", 20}, {"d", 30}};

Bytes ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void PutBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

// The board that a new game with the test's clock gives.
Board Shuffled(int cols = 4, int rows = 4) {
    Board board;
    board.SetCols(cols, Second);
    board.SetRows(rows, Second);
    return board;
}

// Every case runs in a fresh empty current folder, with a clock that stands still.
class GameSessionTest : public ::testing::Test {
protected:
    GameSessionTest() : session(frontEnd, [] { return Second; }) {
        frontEnd.session = &session;
        frontEnd.calls.clear();
        frontEnd.seen.clear();
    }

    void Lay(const Board& board) {
        for (int row = 0; row < board.Rows(); ++row) {
            for (int col = 0; col < board.Cols(); ++col) {
                session.SetCell(row, col, board.Cell(row, col));
            }
        }
        session.SetEmptyX(board.EmptyX());
        session.SetEmptyY(board.EmptyY());
    }

    // The board one move from the goal with `moves` - 1 moves made, then the winning press.
    void WinWith(int moves) {
        Lay(test::GoalWithEmptyAt(4, 4, 3, 2));
        session.SetMoves(moves - 1);
        frontEnd.calls.clear();
        session.Press(175, 175);
    }

    // The calls of a winning press before and after its victory check.
    static std::vector<std::string> Win(int moves, const std::vector<std::string>& check) {
        std::vector<std::string> calls{"repaint", "moves " + std::to_string(moves)};
        calls.insert(calls.end(), check.begin(), check.end());
        calls.insert(calls.end(), {"moves 0", "repaint"});
        return calls;
    }

    static std::string Congratulation(int moves, const char* word) {
        return "Поздравляем! Вы победили, затратив " + std::to_string(moves) + " " + word;
    }

    test::ScratchFolder folder;
    FakeFrontEnd frontEnd;
    GameSession session;
};

TEST(GameSessionStart, AShuffledFourByFourWithTheCounterAtZero) {
    FakeFrontEnd frontEnd;
    const GameSession session(frontEnd, [] { return Second; });
    EXPECT_EQ(CellsOf(session.GameBoard()), CellsOf(Shuffled()));
    EXPECT_EQ(session.GameBoard().Moves(), 0);
    EXPECT_EQ(session.Records().Count(), 0);
    EXPECT_EQ(GameSession::CellSize, 50);
    EXPECT_EQ(frontEnd.calls, (std::vector<std::string>{"moves 0", "moves 0"}));
}

TEST_F(GameSessionTest, EveryChangeOfTheCounterIsShown) {
    session.SetMoves(-1);
    session.SetCols(3);
    session.SetMoves(12);
    session.SetRows(5);
    EXPECT_EQ(frontEnd.calls,
              (std::vector<std::string>{"moves -1", "moves 0", "moves 12", "moves 0"}));
    EXPECT_EQ(CellsOf(session.GameBoard()), CellsOf(Shuffled(3, 5)));
}

TEST_F(GameSessionTest, NewGameShowsTheCounterThenRepaintsTheFreshBoard) {
    Lay(test::GoalWithEmptyAt(4, 4, 0, 0));
    session.SetMoves(9);
    frontEnd.calls.clear();
    session.NewGameCommand();
    EXPECT_EQ(frontEnd.calls, (std::vector<std::string>{"moves 0", "repaint"}));
    EXPECT_EQ(frontEnd.seen, std::vector<Seen>{SeenOn(Shuffled())});
}

struct PressCase {
    const char* name;
    int cols; // of a board of 4 rows in the goal position with its empty cell moved
    int emptyX;
    int emptyY;
    int x; // the pixel pressed
    int y;
    bool moves;

    friend void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }
};

class GameSessionPress : public GameSessionTest, public ::testing::WithParamInterface<PressCase> {};

// A move is on the screen before the counter shows it; a press that moves nothing shows nothing.
TEST_P(GameSessionPress, MovesANeighbourOfTheEmptyCellOnly) {
    const PressCase& c = GetParam();
    session.SetCols(c.cols);
    Board board = test::GoalWithEmptyAt(c.cols, 4, c.emptyX, c.emptyY);
    board.SetMoves(5);
    Lay(board);
    session.SetMoves(5);
    frontEnd.calls.clear();
    session.Press(c.x, c.y);

    if (!c.moves) {
        EXPECT_TRUE(frontEnd.calls.empty());
        EXPECT_EQ(SeenOn(session.GameBoard()), SeenOn(board));
        return;
    }
    const int col = c.x / 50;
    const int row = c.y / 50;
    board.SetCell(c.emptyY, c.emptyX, board.Cell(row, col));
    board.SetCell(row, col, 0);
    EXPECT_EQ(frontEnd.calls, (std::vector<std::string>{"repaint", "moves 6"}));
    EXPECT_EQ(frontEnd.seen, std::vector<Seen>{SeenOn(board)}) << "5 moves at the repaint";
    EXPECT_EQ(session.GameBoard().EmptyX(), col);
    EXPECT_EQ(session.GameBoard().EmptyY(), row);
    EXPECT_EQ(session.GameBoard().Moves(), 6);
}

INSTANTIATE_TEST_SUITE_P(Table, GameSessionPress,
                         ::testing::Values(PressCase{"Left", 4, 2, 2, 75, 125, true},
                                           PressCase{"Right", 4, 1, 1, 149, 99, true},
                                           PressCase{"Above", 4, 1, 1, 50, 0, true},
                                           PressCase{"Below", 4, 1, 1, 99, 100, true},
                                           PressCase{"LastPixelOfTheFirstCell", 4, 1, 0, 49, 0,
                                                     true},
                                           PressCase{"TheEmptyCellItself", 4, 1, 1, 75, 75, false},
                                           PressCase{"Diagonal", 4, 1, 1, 125, 125, false},
                                           PressCase{"TwoCellsAway", 4, 0, 0, 100, 0, false},
                                           PressCase{"BesideANarrowBoard", 3, 2, 0, 175, 25, false},
                                           PressCase{"BelowTheBoard", 4, 3, 3, 175, 225, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameSessionTest, AMoveThatDoesNotSolveTouchesNoFile) {
    Lay(test::GoalWithEmptyAt(4, 4, 3, 2));
    session.Press(125, 125);
    EXPECT_EQ(frontEnd.calls, (std::vector<std::string>{"repaint", "moves 1"}));
    EXPECT_TRUE(folder.Entries().empty());
}

struct WinCase {
    const char* name;
    std::optional<std::vector<Record>> before; // nothing: no records file
    int moves;
    std::optional<std::string> typed;         // nothing: the name box is left as it opened
    std::vector<std::string> check;           // the victory check's calls
    std::optional<std::vector<Record>> after; // nothing: the file is as it was

    friend void PrintTo(const WinCase& c, std::ostream* out) { *out << c.name; }
};

class GameSessionWin : public GameSessionTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(GameSessionWin, RanksTheResultAndEndsInANewGame) {
    const WinCase& c = GetParam();
    if (c.before) {
        PutBytes(RecordsFileName, RecordsFileOf(*c.before));
    }
    if (c.typed) {
        frontEnd.names.push_back(*c.typed);
    }
    WinWith(c.moves);

    EXPECT_EQ(frontEnd.calls, Win(c.moves, c.check));
    if (c.after) {
        EXPECT_EQ(ReadBytes(RecordsFileName), RecordsFileOf(*c.after));
        EXPECT_EQ(session.Records(), TRecordsTable::Decode(RecordsFileOf(*c.after)));
    } else if (c.before) {
        EXPECT_EQ(ReadBytes(RecordsFileName), RecordsFileOf(*c.before));
    }
    ASSERT_FALSE(frontEnd.seen.empty());
    EXPECT_EQ(frontEnd.seen.back(), SeenOn(Shuffled())) << "the new game is repainted";
}

std::vector<Record> FullWithNinetyNine() {
    std::vector<Record> records = Ranked(9, 10);
    records.push_back({"Аноним", 99});
    return records;
}

const std::string PromptFor87 = "name? Поздравляем! Вы победили, затратив 87 ходов";
const std::string PromptFor20 = "name? Поздравляем! Вы победили, затратив 20 ходов";

INSTANTIATE_TEST_SUITE_P(
    Table, GameSessionWin,
    ::testing::Values(
        WinCase{"FirstWinWithoutAFile",
                std::nullopt,
                87,
                std::nullopt,
                {CannotOpen, PromptFor87, "records: [Аноним - 87]"},
                std::vector<Record>{{"Аноним", 87}}},
        WinCase{
            "EqualCountGoesAfterTheEarlierOnes",
            Ties,
            20,
            "Вася Ёлкин",
            {PromptFor20, RecordsCall({Ties[0], Ties[1], Ties[2], {"Вася Ёлкин", 20}, Ties[3]})},
            std::vector<Record>{Ties[0], Ties[1], Ties[2], {"Вася Ёлкин", 20}, Ties[3]}},
        WinCase{"EmptyNameIsAnonymous",
                std::vector<Record>{},
                21,
                "",
                {"name? Поздравляем! Вы победили, затратив 21 ход", "records: [Аноним - 21]"},
                std::vector<Record>{{"Аноним", 21}}},
        WinCase{"NameTheRecordsFileCannotHoldIsAnonymous",
                std::vector<Record>{},
                42,
                "Ἀθηνᾶ",
                {"name? Поздравляем! Вы победили, затратив 42 хода", "records: [Аноним - 42]"},
                std::vector<Record>{{"Аноним", 42}}},
        WinCase{"FullTableTenthCountDoesNotEnter",
                Ranked(10, 10),
                100,
                std::nullopt,
                {Message("Поздравляем! Вы победили, затратив 100 ходов", "Победа")},
                std::nullopt},
        WinCase{"FullTableOneLessPushesTheTenthOut",
                Ranked(10, 10),
                99,
                std::nullopt,
                {"name? Поздравляем! Вы победили, затратив 99 ходов",
                 RecordsCall(FullWithNinetyNine())},
                FullWithNinetyNine()}),
    [](const auto& param) { return std::string(param.param.name); });

// A folder where the file should be: it can be neither read nor replaced.
TEST_F(GameSessionTest, ARecordsFileThatCannotBeWrittenIsReportedAndTheResultKeptInMemory) {
    fs::create_directory(RecordsFileName);
    WinWith(30);
    EXPECT_EQ(frontEnd.calls,
              Win(30, {CannotOpen, "name? Поздравляем! Вы победили, затратив 30 ходов",
                       CannotCreate, CannotOpen, "records:"}));
    ASSERT_EQ(session.Records().Count(), 1);
    EXPECT_EQ(session.Records().Entries()[0].Moves, 30);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{RecordsFileName});
}

TEST_F(GameSessionTest, AFailedReloadAtAWinRanksAgainstTheEntriesInMemory) {
    const std::vector<Record> earlier{{"a", 10}, {"b", 20}, {"c", 30}};
    PutBytes(RecordsFileName, RecordsFileOf(earlier));
    session.RatingsCommand();
    fs::remove(RecordsFileName);

    WinWith(25);
    const std::vector<Record> expected{earlier[0], earlier[1], {"Аноним", 25}, earlier[2]};
    EXPECT_EQ(frontEnd.calls,
              Win(25, {CannotOpen, "name? Поздравляем! Вы победили, затратив 25 ходов",
                       RecordsCall(expected)}));
    EXPECT_EQ(ReadBytes(RecordsFileName), RecordsFileOf(expected));
}

struct RatingsCase {
    const char* name;
    std::optional<std::vector<Record>> file; // nothing: no records file
    std::vector<std::string> calls;
    int count; // of the table in memory afterwards

    friend void PrintTo(const RatingsCase& c, std::ostream* out) { *out << c.name; }
};

class GameSessionRatings : public GameSessionTest,
                           public ::testing::WithParamInterface<RatingsCase> {};

TEST_P(GameSessionRatings, ListsWhatTheFileHolds) {
    const RatingsCase& c = GetParam();
    if (c.file) {
        PutBytes(RecordsFileName, RecordsFileOf(*c.file));
    }
    session.RatingsCommand();
    EXPECT_EQ(frontEnd.calls, c.calls);
    EXPECT_EQ(session.Records().Count(), c.count);
    EXPECT_EQ(folder.Entries().size(), c.file ? 1U : 0U) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameSessionRatings,
    ::testing::Values(
        RatingsCase{"WithoutAFile", std::nullopt, {CannotOpen, "records:"}, 0},
        RatingsCase{"EmptyFile", std::vector<Record>{}, {"records:"}, 0},
        RatingsCase{"Ties", Ties, {RecordsCall(Ties)}, 4},
        RatingsCase{"OnlyTheFirstTenOfTwelve", Ranked(12, 7), {RecordsCall(Ranked(10, 7))}, 10}),
    [](const auto& param) { return std::string(param.param.name); });

enum class Choice {
    Cancel,
    NewFile,       // a file that does not exist yet
    FormerFile,    // a file of 300 bytes
    FolderInPlace, // a folder of the chosen name
    MissingFolder, // a file in a folder that does not exist
};

fs::path PathFor(Choice choice) {
    switch (choice) {
    case Choice::FolderInPlace:
        fs::create_directory("taken.qx");
        return fs::absolute("taken.qx");
    case Choice::MissingFolder:
        return fs::absolute("missing/game.qx");
    case Choice::FormerFile:
        PutBytes("old.qx", Bytes(300, 0xAB));
        return fs::absolute("old.qx");
    default:
        return fs::absolute("game.qx");
    }
}

struct SaveCase {
    const char* name;
    Choice choice;
    std::vector<std::string> calls;

    friend void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }
};

class GameSessionSave : public GameSessionTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(GameSessionSave, WritesTheGameOrSaysItCannot) {
    const SaveCase& c = GetParam();
    const fs::path path = PathFor(c.choice);
    const std::vector<std::string> before = folder.Entries();
    Lay(test::GoalWithEmptyAt(4, 4, 2, 3));
    session.SetMoves(3);
    const Seen game = SeenOn(session.GameBoard());
    frontEnd.calls.clear();
    frontEnd.files.push_back(c.choice == Choice::Cancel ? std::nullopt
                                                        : std::optional<fs::path>(path));
    session.SaveCommand();

    EXPECT_EQ(frontEnd.calls, c.calls);
    EXPECT_EQ(SeenOn(session.GameBoard()), game) << "the save changes nothing in the game";
    if (c.choice == Choice::NewFile || c.choice == Choice::FormerFile) {
        EXPECT_EQ(ReadBytes(path),
                  test::File(4, {4, 4, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15}));
    } else {
        EXPECT_EQ(folder.Entries(), before) << "nothing is written";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameSessionSave,
    ::testing::Values(
        SaveCase{"Cancelled", Choice::Cancel, {"choose save"}},
        SaveCase{"NewFile", Choice::NewFile, {"choose save"}},
        SaveCase{"OverAFormerFile", Choice::FormerFile, {"choose save"}},
        SaveCase{"FolderInPlace", Choice::FolderInPlace, {"choose save", CannotCreate}},
        SaveCase{"MissingFolder", Choice::MissingFolder, {"choose save", CannotCreate}}),
    [](const auto& param) { return std::string(param.param.name); });

struct LoadCase {
    const char* name;
    bool chosen;               // otherwise the dialog is cancelled
    std::optional<Bytes> file; // nothing: the chosen file is not there
    std::vector<std::string> calls;
    std::optional<Seen> after; // nothing: the game is as it was, all along
    std::vector<Seen> seen;    // at the repaints and messages, when it changes

    friend void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }
};

class GameSessionLoad : public GameSessionTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(GameSessionLoad, TakesTheFilesGameOrSaysWhatIsWrong) {
    const LoadCase& c = GetParam();
    session.SetMoves(11);
    const Seen before = SeenOn(session.GameBoard());
    frontEnd.calls.clear();
    if (c.file) {
        PutBytes("in.qx", *c.file);
    }
    if (c.chosen) {
        frontEnd.files.emplace_back(fs::absolute("in.qx"));
    }
    session.LoadCommand();

    EXPECT_EQ(frontEnd.calls, c.calls);
    EXPECT_EQ(SeenOn(session.GameBoard()), c.after.value_or(before));
    if (c.after) {
        EXPECT_EQ(frontEnd.seen, c.seen);
    } else {
        EXPECT_EQ(frontEnd.seen, std::vector<Seen>(frontEnd.seen.size(), before));
    }
}

// A 2 by 3 board with 7 moves whose second row begins with a second empty cell.
const Bytes TwoEmpty = test::File(4, {3, 2, 7, 1, 0, 2, 0, 3, 4});
const Seen TwoEmptyAtTheMessage{3, 2, 7, {1, 0, 2, 0, 0, 0}};

Seen SeenAfterAGoodLoad() {
    return {3, 2, 7, {1, 2, 3, 4, 0, 5}};
}

// The cells that the shuffle left beyond the second empty cell, laid under the file's ones.
Seen AtTheMessage() {
    Seen seen = TwoEmptyAtTheMessage;
    const Board shuffled = Shuffled(3, 2);
    seen.cells[4] = shuffled.Cell(1, 1);
    seen.cells[5] = shuffled.Cell(1, 2);
    return seen;
}

Seen NewGameAfterTheMessage() {
    return SeenOn(Shuffled(3, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameSessionLoad,
    ::testing::Values(
        LoadCase{"Cancelled", false, TwoEmpty, {"choose load"}, std::nullopt, {}},
        LoadCase{"Unreadable", true, std::nullopt, {"choose load", CannotOpen}, std::nullopt, {}},
        LoadCase{"Damaged", true, Bytes{0, 1, 1, 0, 0}, {"choose load", Damaged}, std::nullopt, {}},
        LoadCase{"SecondEmptyCell",
                 true,
                 TwoEmpty,
                 {"choose load", "moves 7", Damaged, "moves 0", "repaint"},
                 NewGameAfterTheMessage(),
                 {AtTheMessage(), NewGameAfterTheMessage()}},
        LoadCase{"Good",
                 true,
                 test::File(4, {3, 2, 7, 1, 2, 3, 4, 0, 5}),
                 {"choose load", "moves 7", "repaint"},
                 SeenAfterAGoodLoad(),
                 {SeenAfterAGoodLoad()}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameSessionTest, AGoodLoadPutsTheEmptyCellWhereTheFileHasIt) {
    PutBytes("in.qx", test::File(4, {3, 2, 7, 1, 2, 3, 4, 0, 5}));
    frontEnd.files.emplace_back(fs::absolute("in.qx"));
    session.LoadCommand();
    EXPECT_EQ(session.GameBoard().EmptyX(), 1);
    EXPECT_EQ(session.GameBoard().EmptyY(), 1);
    session.NewGame();
    EXPECT_EQ(SeenOn(session.GameBoard()), SeenOn(Shuffled(3, 2))) << "the file's size stays";
}

} // namespace
} // namespace qx
