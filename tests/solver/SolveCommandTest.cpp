// The command in the test's own process, on every system.
#include "SolveCommandFixture.h"
#include "TerminalScreen.h"
#include "base/BoardSizes.h"
#include "command/SolverVersion.h"
#include "command/Texts.h"
#include "storage/TableFile.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace qx::solver {
namespace {

using namespace test; // NOLINT(google-build-using-namespace): the fixture's own names

// The first run on a terminal shows how far the build of the tables has come, on one line that
// is rewritten and goes before the answer; a run that finds its tables, or whose errors do not
// go to a terminal, shows nothing. (The line waits for no delay here.)
TEST_F(SolveCommand, BuildProgressOnlyOnATerminal) {
    const std::string file = Put("a.qx", TwoMoves2x3);
    FAnswering = WithTables;
    FConsole.Terminal = true;
    FConsole.Delay = std::chrono::milliseconds(0);
    const Outcome first = SolveOnScreen({file});
    EXPECT_EQ(first.Status, 0);
    EXPECT_TRUE(first.Out.starts_with("\rqx-solve: построение таблиц для досок 3×2 и 2×3: "))
        << first.Out;
    EXPECT_EQ(test::ScreenLines(first.Out), (std::vector<std::string>{file + ": 2 хода", "3 4"}));

    const Outcome second = SolveOnScreen({file});
    EXPECT_EQ(second.Out.find("построение"), std::string::npos)
        << "the tables are in the cache now: " << second.Out;
    EXPECT_EQ(test::ScreenLines(second.Out), (std::vector<std::string>{file + ": 2 хода", "3 4"}));
    fs::remove_all(Cache());
    FConsole.Terminal = false;
    const Outcome offTerminal = Solve({file});
    EXPECT_EQ(offTerminal.Err, "") << "built again, but not on a terminal";
    EXPECT_EQ(offTerminal.Out, file + ": 2 хода\n3 4\n");
}

// Several files, each needing tables of its own, and a failure among them: every build shows its
// line, every result and message has its own lines, and no line is left.
TEST_F(SolveCommand, SeveralFilesWithAFreshCacheGiveCleanLines) {
    const std::string a = Put("a.qx", TwoMoves2x3);
    const std::string b = Put("b.qx", Game(2, 5, {1, 2, 3, 4, 5, 6, 7, 8, 0, 9}));
    const std::string c = Put("c.qx", Game(3, 3, {1, 2, 3, 4, 0, 5, 7, 8, 6}));
    const std::string d = Put("d.qx", Goal2x3);
    const std::string none = (Folder() / "none.qx").string();
    FAnswering = WithTables;
    FConsole.Terminal = true;
    FConsole.Delay = std::chrono::milliseconds(0);
    const Outcome run = SolveOnScreen({a, b, none, c, d});
    EXPECT_EQ(run.Status, 1);
    for (const char* boards : {"досок 3×2 и 2×3", "досок 5×2 и 2×5", "доски 3×3"}) {
        EXPECT_NE(run.Out.find(std::string("\rqx-solve: построение таблиц для ") + boards + ": "),
                  std::string::npos)
            << boards << ": " << run.Out;
    }
    EXPECT_EQ(test::ScreenLines(run.Out),
              (std::vector<std::string>{
                  a + ": 2 хода",
                  "3 4",
                  b + ": 1 ход",
                  "9",
                  "qx-solve: " + none + ": Не удалось открыть файл: нет такого файла",
                  c + ": 2 хода",
                  "5 6",
                  d + ": 0 ходов",
                  "",
              }))
        << run.Out;
}

// A search that runs longer than the delay shows what it is doing, on a terminal only, and
// the line is gone before the answer.
TEST_F(SolveCommand, ALongSearchShowsItsLineOnATerminal) {
    const std::string file = Put("a.qx", TwoMoves2x3);
    auto now = std::chrono::steady_clock::time_point(std::chrono::hours(1));
    FConsole.Now = [&now] { return now; };
    FAnswering = [&now](const CheckedBoard& board, const SolveContext& context,
                        const StopToken& budget) {
        for (int bound = 1; bound <= 4; ++bound) {
            now += std::chrono::milliseconds(700);
            context.Observer({bound, static_cast<std::uint64_t>(bound) * 1000, {}, 0});
        }
        return AnswerBoard(board, context, budget);
    };
    FConsole.Terminal = true;
    // Wide enough for the whole name of any system's temporary folder.
    FConsole.Columns = 200;
    const Outcome shown = SolveOnScreen({file});
    EXPECT_EQ(shown.Status, 0);
    EXPECT_EQ(shown.Out.find("ходов не меньше 1,"), std::string::npos) << shown.Out;
    EXPECT_NE(shown.Out.find("\rqx-solve: " + file + ": поиск, ходов не меньше 2, 1 с"),
              std::string::npos)
        << shown.Out;
    EXPECT_NE(shown.Out.find("\rqx-solve: " + file + ": поиск, ходов не меньше 4, 2 с"),
              std::string::npos)
        << shown.Out;
    EXPECT_EQ(test::ScreenLines(shown.Out), (std::vector<std::string>{file + ": 2 хода", "3 4"}));

    FConsole.Terminal = false;
    const Outcome hidden = Solve({file});
    EXPECT_EQ(hidden.Out, file + ": 2 хода\n3 4\n");
    EXPECT_EQ(hidden.Err, "");
}

// Every answer is pressed out on the game's own board before it is printed: one that does not
// reach the goal is an internal failure, and is not printed.
TEST_F(SolveCommand, AnAnswerThatDoesNotReachTheGoalIsNeverPrinted) {
    struct Case {
        const char* name;
        std::function<void(Answer&)> spoil;
        std::string problem; // empty: the answer is printed
        std::string firstLine = {};
    };
    const std::vector<Case> cases = {
        {"as found", [](Answer&) {}, "", ": 2 хода"},
        {"not proven shortest", [](Answer& answer) { answer.LowerBound = 0; }, "",
         ": 2 хода (не кратчайшее)"},
        {"not proven shortest, with a bound", [](Answer& answer) { answer.LowerBound = 1; }, "",
         ": 2 хода (не кратчайшее; не меньше 1)"},
        {"last move dropped", [](Answer& answer) { answer.Tiles.pop_back(); },
         "внутренняя ошибка: найденное решение (1 ход) не приводит к цели; решение не выведено"},
        {"a move added", [](Answer& answer) { answer.Tiles.push_back(answer.Tiles.back()); },
         "внутренняя ошибка: найденное решение (3 хода) не приводит к цели; решение не выведено"},
        {"no moves", [](Answer& answer) { answer.Tiles.clear(); },
         "внутренняя ошибка: найденное решение (0 ходов) не приводит к цели; решение не "
         "выведено"},
        {"two moves swapped", [](Answer& answer) { std::swap(answer.Tiles[0], answer.Tiles[1]); },
         "внутренняя ошибка: в найденном решении (2 хода) ход 1 невозможен; решение не выведено"},
        {"a tile not on the board", [](Answer& answer) { answer.Tiles[1] = 99; },
         "внутренняя ошибка: в найденном решении (2 хода) ход 2 невозможен; решение не выведено"},
    };
    const std::string file = Put("a.qx", TwoMoves2x3);
    const std::string goal = Put("b.qx", Goal2x3);
    for (const Case& c : cases) {
        FAnswering = [&c](const CheckedBoard& board, const SolveContext& context,
                          const StopToken& budget) {
            Answer answer = AnswerBoard(board, context, budget);
            if (!answer.Tiles.empty()) {
                c.spoil(answer);
            }
            return answer;
        };
        const Outcome run = Solve({file, goal});
        if (c.problem.empty()) {
            EXPECT_EQ(run.Status, 0) << c.name;
            EXPECT_EQ(run.Out, file + c.firstLine + "\n3 4\n" + goal + ": 0 ходов\n\n") << c.name;
            EXPECT_EQ(run.Err, "") << c.name;
        } else {
            EXPECT_EQ(run.Status, 32) << c.name;
            EXPECT_EQ(run.Out, goal + ": 0 ходов\n\n") << c.name << ": the next file goes on";
            EXPECT_EQ(run.Err, "qx-solve: " + file + ": " + c.problem + "\n") << c.name;
        }
    }
}

// Which sizes are answered, at the edges of the rule. Each row is a board one move from the
// goal (the empty cell swapped with the last tile), which every size answered gets as its
// shortest solution, tables or none; a row per size keeps the table easy to extend.
TEST_F(SolveCommand, SizesAnsweredAndRefused) {
    struct Size {
        int cols;
        int rows;
        bool answered;
    };
    const std::vector<Size> sizes = {
        {1, 1, true},    {2, 1, true},    {1, 2, true},   {2, 2, true},    {12, 1, true},
        {1, 12, true},   {6, 2, true},    {2, 6, true},   {4, 3, true},    {3, 4, true},
        {4, 4, true},    {13, 1, true},   {1, 13, true},  {7, 2, true},    {2, 7, true},
        {5, 3, true},    {3, 5, true},    {8, 2, true},   {2, 8, true},    {16, 1, true},
        {1, 16, true},   {17, 1, false},  {1, 17, false}, {9, 2, true},    {2, 9, true},
        {6, 3, true},    {5, 4, true},    {4, 5, true},   {5, 5, true},    {10, 10, true},
        {11, 10, false}, {10, 11, false}, {11, 1, true},  {40, 40, false},
    };
    for (const Size& size : sizes) {
        const int count = size.cols * size.rows;
        std::vector<std::int64_t> cells = InOrder(count);
        if (count > 1) {
            std::swap(cells[cells.size() - 1], cells[cells.size() - 2]);
        }
        const std::string name = SizeName(size.cols, size.rows);
        const std::string file = Put(name + ".qx", Game(size.cols, size.rows, cells));
        const Outcome run = Solve({file});
        if (size.answered) {
            EXPECT_EQ(run.Status, 0) << name;
            EXPECT_EQ(run.Out, count > 1 ? file + ": 1 ход\n" + std::to_string(count - 1) + "\n"
                                         : file + ": 0 ходов\n\n")
                << name;
            EXPECT_EQ(run.Err, "") << name;
        } else {
            EXPECT_EQ(run.Status, 16) << name;
            EXPECT_EQ(run.Out, "") << name;
            EXPECT_EQ(
                run.Err,
                "qx-solve: " + file + ": доска " + name +
                    " слишком велика: решаются доски не больше 10×10 и все доски не более чем "
                    "из 16 клеток\n")
                << name;
        }
    }
}

TEST_F(SolveCommand, FifteenPuzzleFromTheTables) {
    CopySharedTables();
    const std::string file =
        Put("a.qx", Game(4, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15}));
    const Outcome run = Solve({file});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, file + ": 1 ход\n15\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(SolveCommand, HelpAndVersion) {
    const Outcome help = Solve({"a.qx", "--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with("Использование: qx-solve [--] ФАЙЛ.qx...\n")) << help.Out;
    EXPECT_NE(help.Out.find("\n  -h, --help  "), std::string::npos);
    EXPECT_NE(help.Out.find("\n  --          "), std::string::npos);
    EXPECT_NE(help.Out.find("  64  "), std::string::npos);
    EXPECT_EQ(Solve({"-h"}).Out, help.Out);
    const Outcome version = Solve({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, std::string("qx-solve (qx) ") + SolverVersion + "\n");
}

// A table file that cannot be trusted is built again and replaced, with a note; the answer
// stays right.
TEST_F(SolveCommand, TableFilesThatCannotBeTrustedAreRebuilt) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"payload byte changed",
         [](const fs::path& path) {
             std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
             file.seekg(static_cast<std::streamoff>(TableFileHeaderSize + 7));
             const auto byte = static_cast<char>(file.get() ^ 0x10);
             file.seekp(static_cast<std::streamoff>(TableFileHeaderSize + 7));
             file.put(byte);
         },
         "не сходится контрольная сумма"},
        {"cut", [](const fs::path& path) { fs::resize_file(path, fs::file_size(path) - 1); },
         "файл обрезан"},
        {"bytes added", [](const fs::path& path) { std::ofstream(path, std::ios::app) << 'x'; },
         "лишние байты после таблицы"},
        {"foreign", [](const fs::path& path) { std::ofstream(path) << "not a table at all"; },
         "это не файл таблицы qx-solve"},
        {"another table's file",
         [](const fs::path& path) {
             // Removed first: mingw-w64's copy_file takes any two files of a disk for one
             // (its C library tells no file's number), and refuses to copy over it.
             fs::remove(path);
             fs::copy_file(path.parent_path() / "4x2-1.2.3.4.5.6.7.tbl", path);
         },
         "таблица для другой доски или других фишек"},
        {"unreadable: a folder in its place",
         [](const fs::path& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         "не удалось прочитать: это папка"},
    };
    const std::string file = Put("a.qx", TwoMoves2x3);
    const std::string other = Put("b.qx", Game(4, 2, {1, 2, 3, 4, 5, 6, 0, 7}));
    FAnswering = WithTables;
    for (const Case& c : cases) {
        fs::remove_all(Cache());
        ASSERT_EQ(Solve({file, other}).Err, "") << c.name;
        const fs::path table = Cache() / "qx" / Table2x3;
        c.spoil(table);

        const Outcome rebuilt = Solve({file});
        EXPECT_EQ(rebuilt.Status, 0) << c.name;
        EXPECT_EQ(rebuilt.Out, file + ": 2 хода\n3 4\n") << c.name;
        EXPECT_NE(rebuilt.Err.find("qx-solve: таблица " + table.string() + " не годится (" +
                                   c.reason + "): она будет построена заново\n"),
                  std::string::npos)
            << c.name << ": " << rebuilt.Err;
        if (fs::is_regular_file(table)) {
            EXPECT_EQ(Solve({file}).Err, "") << c.name << ": the rebuilt table is kept";
        } else {
            EXPECT_NE(rebuilt.Err.find("не удалось записать таблицы"), std::string::npos) << c.name;
        }
    }
}

// Output that tells, when it is first written to, whether the files it names were there.
class WatchedOutput : public std::stringbuf {
public:
    explicit WatchedOutput(std::vector<fs::path> files) : FFiles(std::move(files)) {}
    std::optional<bool> FilesAtFirstWrite;

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        Look();
        return std::stringbuf::xsputn(text, count);
    }
    int_type overflow(int_type c) override {
        Look();
        return std::stringbuf::overflow(c);
    }

private:
    void Look() {
        if (!FilesAtFirstWrite) {
            FilesAtFirstWrite = std::ranges::all_of(
                FFiles, [](const fs::path& file) { return fs::is_regular_file(file); });
        }
    }
    std::vector<fs::path> FFiles;
};

// Tables a quicker set stood in for are built once the answer is out, before the next file,
// and kept in the cache.
TEST_F(SolveCommand, WantedTablesAreBuiltAfterTheAnswerIsOut) {
    const Shape wanted(3, 3);
    const TableSet layout = OwnTables(wanted);
    std::vector<fs::path> files;
    for (const auto& pattern : layout.Layout.Patterns) {
        files.push_back(Cache() / "qx" / TableFileName(wanted, pattern));
    }
    const std::string a = Put("a.qx", TwoMoves2x3);
    const std::string b = Put("b.qx", Goal2x3);
    std::vector<bool> builtBeforeSolving;
    FAnswering = [&](const CheckedBoard& board, const SolveContext& context,
                     const StopToken& budget) {
        builtBeforeSolving.push_back(context.Tables.Ready(layout));
        context.Tables.Want(layout);
        return AnswerBoard(board, context, budget);
    };
    WatchedOutput watched(files);
    std::ostream out(&watched);
    const Outcome run = Solve({a, b}, &out);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(watched.str(), a + ": 2 хода\n3 4\n" + b + ": 0 ходов\n\n");
    EXPECT_EQ(watched.FilesAtFirstWrite, std::optional<bool>(false)) << "built before the answer";
    EXPECT_EQ(builtBeforeSolving, (std::vector<bool>{false, true}));
    for (const fs::path& file : files) {
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
}

} // namespace
} // namespace qx::solver
