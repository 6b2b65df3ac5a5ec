#include "command/SolveCommand.h"

#include "SolverTestSupport.h"
#include "TerminalScreen.h"
#include "base/BoardSizes.h"
#include "base/WorkerPool.h"
#include "command/CommandLine.h"
#include "command/FileSolver.h"
#include "command/SolverVersion.h"
#include "command/Texts.h"
#include "storage/TableFile.h"
#include "storage/TableStore.h"
#include "support/SavedGameBytes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qx::solver {
namespace {

namespace fs = std::filesystem;
using qx::test::Bytes;

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The cells of a board of `count` cells in the goal position.
std::vector<std::int64_t> InOrder(int count) {
    std::vector<std::int64_t> cells(static_cast<std::size_t>(count));
    std::iota(cells.begin(), cells.end(), 1);
    cells.back() = 0;
    return cells;
}

Bytes Game(int cols, int rows, const std::vector<std::int64_t>& cells, std::uint8_t width = 4) {
    std::vector<std::int64_t> values{cols, rows, 7};
    values.insert(values.end(), cells.begin(), cells.end());
    return qx::test::File(width, values);
}

// 1 2 / _ 3 / 5 4: pressing 3, then 4 brings it to 1 2 / 3 4 / 5 _.
const Bytes TwoMoves2x3 = Game(2, 3, {1, 2, 0, 3, 5, 4});
const Bytes Goal2x3 = Game(2, 3, {1, 2, 3, 4, 5, 0});
// A tall board is searched in its wide form, with the tables of that form.
const char* const Table2x3 = "3x2-1.2.3.4.5.tbl";

// Answers as AnswerBoard does, once the tables of the board have been asked for as a search
// that needs them asks: the tests of the cache do not hang on which boards are easy enough to
// be answered without tables.
Answer WithTables(const CheckedBoard& board, const SolveContext& context, const StopToken& budget) {
    context.Tables.TablesFor(TablesAnswering(board.Cols, board.Rows));
    return AnswerBoard(board, context, budget);
}

// The variables of a run's environment that name its cache folder, each when given.
struct CacheVariables {
    std::optional<std::string> XdgCacheHome;
    std::optional<std::string> Home;

    EnvironmentVariables Lookup() const {
        return [*this](std::string_view name) -> std::optional<std::string> {
            if (name == "XDG_CACHE_HOME") {
                return XdgCacheHome;
            }
            return name == "HOME" ? Home : std::nullopt;
        };
    }
};

struct Outcome {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Each test has a folder of its own for the files and for the cache.
class SolveCommand : public ::testing::Test {
private:
    test::TemporaryFolder FFolder; // before FCache, which names a folder inside it

protected:
    fs::path Folder() const { return FFolder.Path(); }
    fs::path Cache() const { return Folder() / "cache"; }

    SolveEnvironment Environment() const {
        return {FCache.Lookup(), FInstalled, FConsole, FAnswering, nullptr};
    }

    // `out`, when given, takes the place of standard output.
    Outcome Solve(const std::vector<std::string>& args, std::ostream* out = nullptr) {
        std::ostringstream output;
        std::ostringstream err;
        Outcome run;
        run.Status = RunSolveCommand(args, out != nullptr ? *out : output, err, Environment());
        run.Out = output.str();
        run.Err = err.str();
        return run;
    }

    // Standard output and standard error on one screen, as on a terminal: everything in Out.
    Outcome SolveOnScreen(const std::vector<std::string>& args) {
        std::ostringstream screen;
        Outcome run;
        run.Status = RunSolveCommand(args, screen, screen, Environment());
        run.Out = screen.str();
        return run;
    }

    std::string Put(const std::string& name, const Bytes& bytes) {
        WriteFile(Folder() / name, bytes);
        return (Folder() / name).string();
    }

    // The tables of the boards of 13 to 16 cells in the cache, from the folder the tests
    // share: they take a minute or two to build.
    void CopySharedTables() {
        fs::create_directories(Cache() / "qx");
        for (const auto& entry : fs::directory_iterator(test::SharedTableFolder())) {
            fs::create_symlink(entry.path(), Cache() / "qx" / entry.path().filename());
        }
    }

    CacheVariables FCache{Cache().string(), std::nullopt};
    std::optional<fs::path> FInstalled;
    ConsoleSettings FConsole;
    BoardAnswering FAnswering;
};

// The working folder changed for the life of the object.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder) : FPrevious(fs::current_path()) {
        fs::current_path(folder);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder() { fs::current_path(FPrevious); }

private:
    fs::path FPrevious;
};

// Every fault says what it is, and why; the other files go on.
TEST_F(SolveCommand, EachFileInOrderWithItsStatus) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Bytes>> files;
        std::vector<std::string> args; // "@" stands for the folder, which is the working folder
        int status;
        std::string out;
        std::string err;
        bool outToFullDisk = false; // standard output is /dev/full
    };
    const std::string damaged = "Файл повреждён или имеет неверный формат: ";
    const std::string tooLarge =
        "слишком велика: решаются доски не больше 10×10 и все доски не более чем из 16 клеток\n";
    const std::vector<Case> cases = {
        {"solved", {{"a.qx", TwoMoves2x3}}, {"@a.qx"}, 0, "@a.qx: 2 хода\n3 4\n", ""},
        {"already in the goal", {{"a.qx", Goal2x3}}, {"@a.qx"}, 0, "@a.qx: 0 ходов\n\n", ""},
        {"narrow values",
         {{"a.qx", Game(2, 3, {1, 2, 3, 4, 0, 5}, 1)}},
         {"@a.qx"},
         0,
         "@a.qx: 1 ход\n5\n",
         ""},
        {"missing file",
         {},
         {"@none.qx"},
         1,
         "",
         "qx-solve: @none.qx: Не удалось открыть файл: нет такого файла\n"},
        {"under a file",
         {{"a.qx", Goal2x3}},
         {"@a.qx/b.qx"},
         1,
         "",
         "qx-solve: @a.qx/b.qx: Не удалось открыть файл: часть пути не является папкой\n"},
        {"a folder", {}, {"@"}, 1, "", "qx-solve: @: Не удалось открыть файл: это папка\n"},
        {"empty file",
         {{"a.qx", {}}},
         {"@a.qx"},
         2,
         "",
         "qx-solve: @a.qx: " + damaged + "файл пуст\n"},
        {"last cell cut",
         {{"a.qx", Bytes(TwoMoves2x3.begin(), TwoMoves2x3.end() - 1)}},
         {"@a.qx"},
         2,
         "",
         "qx-solve: @a.qx: " + damaged + "файл обрезан (36 байт, а нужно 37)\n"},
        {"header cut",
         {{"a.qx", Bytes{4, 2, 0, 0}}},
         {"@a.qx"},
         2,
         "",
         "qx-solve: @a.qx: " + damaged + "файл обрезан (4 байта, а нужно не меньше 13)\n"},
        {"one byte of a narrow header",
         {{"a.qx", Bytes{1}}},
         {"@a.qx"},
         2,
         "",
         "qx-solve: @a.qx: " + damaged + "файл обрезан (1 байт, а нужно не меньше 4)\n"},
        {"width 0",
         {{"a.qx", Bytes{0, 1, 1, 0}}},
         {"@a.qx"},
         2,
         "",
         "qx-solve: @a.qx: " + damaged + "ширина значений 0, а должна быть от 1 до 4\n"},
        {"width 5",
         {{"a.qx", Game(2, 3, {1, 2, 3, 4, 5, 0}, 5)}},
         {"@a.qx"},
         2,
         "",
         "qx-solve: @a.qx: " + damaged + "ширина значений 5, а должна быть от 1 до 4\n"},
        {"no columns",
         {{"a.qx", Game(0, 3, {})}},
         {"@a.qx"},
         2,
         "",
         "qx-solve: @a.qx: " + damaged + "размер доски 0×3 вне пределов\n"},
        {"negative rows",
         {{"a.qx", Game(3, -2, {})}},
         {"@a.qx"},
         2,
         "",
         "qx-solve: @a.qx: " + damaged + "размер доски 3×-2 вне пределов\n"},
        {"too large to hold",
         {{"a.qx", Game(50000, 50000, {})}},
         {"@a.qx"},
         2,
         "",
         "qx-solve: @a.qx: " + damaged + "доска 50000×50000 слишком велика, чтобы её хранить\n"},
        {"two empty cells",
         {{"a.qx", Game(2, 3, {1, 0, 3, 4, 5, 0})}},
         {"@a.qx"},
         4,
         "",
         "qx-solve: @a.qx: на доске должны быть одна пустая клетка и фишки от 1 до 5: пустых "
         "клеток больше одной (2); нет фишки 2\n"},
        {"no empty cell",
         {{"a.qx", Game(2, 3, {1, 2, 3, 4, 5, 6})}},
         {"@a.qx"},
         4,
         "",
         "qx-solve: @a.qx: на доске должны быть одна пустая клетка и фишки от 1 до 5: нет пустой "
         "клетки (0); число 6 (строка 3, столбец 2) вне пределов\n"},
        {"unsolvable",
         {{"a.qx", Game(2, 3, {2, 1, 3, 4, 5, 0})}},
         {"@a.qx"},
         8,
         "",
         "qx-solve: @a.qx: у этой расстановки нет решения: никакими ходами её не привести к "
         "цели\n"},
        {"unsolvable line",
         {{"a.qx", Game(5, 1, {1, 3, 2, 0, 4})}},
         {"@a.qx"},
         8,
         "",
         "qx-solve: @a.qx: у этой расстановки нет решения: никакими ходами её не привести к "
         "цели\n"},
        {"unsolvable line of the parity of a solvable arrangement",
         {{"a.qx", Game(1, 5, {0, 1, 3, 4, 2})}},
         {"@a.qx"},
         8,
         "",
         "qx-solve: @a.qx: у этой расстановки нет решения: никакими ходами её не привести к "
         "цели\n"},
        {"too large",
         {{"a.qx", Game(11, 10, InOrder(110))}},
         {"@a.qx"},
         16,
         "",
         "qx-solve: @a.qx: доска 11×10 " + tooLarge},
        {"failures add up, the rest is solved",
         {{"a.qx", TwoMoves2x3},
          {"b.qx", Bytes{9}},
          {"c.qx", Game(2, 3, {2, 1, 3, 4, 5, 0})},
          {"d.qx", Goal2x3}},
         {"@a.qx", "@none.qx", "@b.qx", "@c.qx", "@d.qx"},
         1 | 2 | 8,
         "@a.qx: 2 хода\n3 4\n@d.qx: 0 ходов\n\n",
         "qx-solve: @none.qx: Не удалось открыть файл: нет такого файла\n"
         "qx-solve: @b.qx: " +
             damaged +
             "ширина значений 9, а должна быть от 1 до 4\n"
             "qx-solve: @c.qx: у этой расстановки нет решения: никакими ходами её не привести к "
             "цели\n"},
        {"an empty name: a file that cannot be opened",
         {},
         {""},
         1,
         "",
         "qx-solve: : Не удалось открыть файл: нет такого файла\n"},
        {"names with control characters, escaped",
         {{"new\nline.qx", Goal2x3}},
         {"@nosuch\x1b[2J.qx", "@new\nline.qx"},
         1,
         "@new\\nline.qx: 0 ходов\n\n",
         "qx-solve: @nosuch\\033[2J.qx: Не удалось открыть файл: нет такого файла\n"},
        {"an unknown option with a control character, escaped",
         {},
         {"--fast\a"},
         64,
         "",
         "qx-solve: неизвестный параметр «--fast\\a»\nПодробнее: qx-solve --help\n"},
        {"a name with a dash after --",
         {{"-a.qx", Goal2x3}},
         {"--", "-a.qx", "-h"},
         1,
         "-a.qx: 0 ходов\n\n",
         "qx-solve: -h: Не удалось открыть файл: нет такого файла\n"},
        {"no file",
         {},
         {},
         64,
         "",
         "qx-solve: не назван ни один файл\nПодробнее: qx-solve --help\n"},
        {"unknown option",
         {{"a.qx", Goal2x3}},
         {"@a.qx", "--fast", "--help"},
         64,
         "",
         "qx-solve: неизвестный параметр «--fast»\nПодробнее: qx-solve --help\n"},
        {"-h", {}, {"@none.qx", "-h"}, 0, std::string(texts::Help()), ""},
        {"--help", {}, {"--help", "--fast"}, 0, std::string(texts::Help()), ""},
        {"--version",
         {},
         {"--version", "@none.qx"},
         0,
         std::string("qx-solve (qx) ") + SolverVersion + "\n",
         ""},
        {"output to a full disk: the rest is not solved",
         {{"a.qx", TwoMoves2x3}},
         {"@a.qx", "@none.qx"},
         32,
         "",
         "qx-solve: не удалось вывести результат: нет места на диске\n",
         true},
        {"help to a full disk",
         {},
         {"-h"},
         32,
         "",
         "qx-solve: не удалось вывести результат: нет места на диске\n",
         true},
    };
    const WorkingFolder working(Folder());
    const std::string folder = Folder().string() + "/";
    const auto expand = [&](std::string text) {
        for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
            text.replace(at, 1, folder);
        }
        return text;
    };
    for (const Case& c : cases) {
        for (const auto& [name, bytes] : c.files) {
            Put(name, bytes);
        }
        std::vector<std::string> args;
        for (const std::string& arg : c.args) {
            args.push_back(expand(arg));
        }
        std::ofstream fullDisk;
        if (c.outToFullDisk) {
            fullDisk.open("/dev/full");
            ASSERT_TRUE(fullDisk.is_open());
        }
        const Outcome run = Solve(args, c.outToFullDisk ? &fullDisk : nullptr);
        EXPECT_EQ(run.Status, c.status) << c.name;
        EXPECT_EQ(run.Out, expand(c.out)) << c.name;
        EXPECT_EQ(run.Err, expand(c.err)) << c.name;
    }
}

// Root may open any file, so the command runs as nobody in a child process when the tests run
// as root.
TEST_F(SolveCommand, AFileWithoutPermissionSaysSo) {
    const std::string file = Put("a.qx", TwoMoves2x3);
    fs::permissions(file, fs::perms::none);
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        constexpr uid_t Nobody = 65534;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
            ::_exit(127);
        }
        const Outcome run = Solve({file});
        const std::string told = run.Out + run.Err;
        const bool written =
            ::write(channel[1], told.data(), told.size()) == static_cast<ssize_t>(told.size());
        ::_exit(written ? run.Status : 126);
    }
    ::close(channel[1]);
    std::string told;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        told.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(told, "qx-solve: " + file + ": Не удалось открыть файл: нет прав доступа\n");
}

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

// The values of --time-limit: whole seconds, or with up to three decimals after a point, up to
// a day; anything else is no time.
TEST(ReadSeconds, WholeSecondsOrThreeDecimalsUpToADay) {
    using std::chrono::milliseconds;
    const struct {
        const char* Text;
        std::optional<milliseconds> Time;
    } cases[] = {
        {"2", milliseconds(2000)},
        {"0.5", milliseconds(500)},
        {"0", milliseconds(0)},
        {"1.25", milliseconds(1250)},
        {"0.001", milliseconds(1)},
        {"007", milliseconds(7000)},
        {"86400", milliseconds(86'400'000)},
        {"86400.000", milliseconds(86'400'000)},
        {"86400.001", std::nullopt},
        {"86401", std::nullopt},
        {"184467440737095516160", std::nullopt},
        {"", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"1.2345", std::nullopt},
        {"1..2", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1e3", std::nullopt},
        {"1,5", std::nullopt},
        {" 1", std::nullopt},
        {"1s", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto& [text, time] : cases) {
        EXPECT_EQ(ReadSeconds(text), time) << "«" << text << "»";
    }
}

// --time-limit takes its seconds joined by "=" or as the next argument; a value that is no time,
// or none, is a usage error that solves nothing.
TEST_F(SolveCommand, TimeLimitGivenOrRefused) {
    const std::string file = Put("a.qx", TwoMoves2x3);
    for (const auto& args : {std::vector<std::string>{"--time-limit=2", file},
                             std::vector<std::string>{"--time-limit", "0.5", file},
                             std::vector<std::string>{file, "--time-limit=0"}}) {
        const Outcome run = Solve(args);
        EXPECT_EQ(run.Status, 0) << args[0];
        EXPECT_EQ(run.Out, file + ": 2 хода\n3 4\n") << args[0];
    }
    const std::string wanted = "нужно число секунд не больше 86400, например 2 или 0.5\n";
    const std::string more = "Подробнее: qx-solve --help\n";
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } refused[] = {
        {{"--time-limit=abc", file}, "qx-solve: неверное время для --time-limit «abc»: " + wanted},
        {{"--time-limit", "-1", file}, "qx-solve: неверное время для --time-limit «-1»: " + wanted},
        {{"--time-limit=", file}, "qx-solve: для --time-limit не указано время: " + wanted},
        {{file, "--time-limit"}, "qx-solve: для --time-limit не указано время: " + wanted},
        {{"--time-limit", file},
         "qx-solve: неверное время для --time-limit «" + file + "»: " + wanted},
        {{"--time-limits=1", file}, "qx-solve: неизвестный параметр «--time-limits=1»\n"},
    };
    for (const auto& [args, err] : refused) {
        const Outcome run = Solve(args);
        EXPECT_EQ(run.Status, 64) << args[0];
        EXPECT_EQ(run.Out, "") << args[0];
        EXPECT_EQ(run.Err, err + more) << args[0];
    }
}

// A board over 16 cells near the goal is proven shortest within the work it gets by default;
// given no time at all, it gets the answer put together in stages, which says that it is not
// proven shortest. The time limit leaves the boards answered shortest as they were.
TEST_F(SolveCommand, TimeLimitInPlaceOfTheWork) {
    CopySharedTables();
    std::mt19937 random(28);
    const std::vector<std::int32_t> near = test::ExactlyFromGoal(5, 5, 24, random).Values();
    const std::string file = Put("near.qx", Game(5, 5, {near.begin(), near.end()}));
    const Outcome byWork = Solve({file});
    EXPECT_EQ(byWork.Status, 0);
    EXPECT_TRUE(byWork.Out.starts_with(file + ": 24 хода\n")) << byWork.Out;
    const Outcome noTime = Solve({"--time-limit=0", file});
    EXPECT_EQ(noTime.Status, 0);
    EXPECT_NE(noTime.Out.find(" (не кратчайшее; не меньше "), std::string::npos) << noTime.Out;
    const std::string small = Put("small.qx", TwoMoves2x3);
    EXPECT_EQ(Solve({"--time-limit=0", small}).Out, small + ": 2 хода\n3 4\n");
}

// The answer of a board over 16 cells does not depend on the machine: the same file gives the
// same lines, byte for byte, searched by one worker or by several, with the processors to
// themselves or kept busy by other threads that spin all the while, and with the work slowed
// down by an observer that takes its time over every report, as a loaded machine would.
TEST_F(SolveCommand, TheSameAnswerOnAnyNumberOfWorkersAndUnderLoad) {
    CopySharedTables();
    TableStore tables({std::nullopt, Cache() / "qx"}, [](const StoreNote&) {});
    std::mt19937 random(2828);
    std::vector<std::string> files;
    for (const auto& [cols, rows] : {std::pair{6, 6}, {5, 5}}) {
        const std::vector<std::int32_t> cells = test::RandomWalk(cols, rows, 400, random).Values();
        files.push_back(
            Put(SizeName(cols, rows) + ".qx", Game(cols, rows, {cells.begin(), cells.end()})));
    }
    const SearchObserver slow = [](const SearchStatus&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    const struct {
        unsigned Workers;
        unsigned Spinning;
        bool Slowed;
    } runs[] = {{1, 0, false}, {3, 4, true}};
    std::map<std::string, std::string> first;
    for (const auto& [workers, spinning, slowed] : runs) {
        std::atomic<bool> done{false};
        std::vector<std::jthread> load;
        for (unsigned n = 0; n < spinning; ++n) {
            load.emplace_back([&done] {
                while (!done.load(std::memory_order_relaxed)) {
                }
            });
        }
        WorkerPool pool(workers);
        const SolveContext context{tables, pool, slowed ? slow : SearchObserver{}};
        for (const std::string& file : files) {
            const FileOutcome outcome = SolveFile(file, context, {}, AnswerBoard);
            ASSERT_EQ(outcome.Status, 0) << outcome.Message;
            EXPECT_NE(outcome.Answer.find(" (не кратчайшее; не меньше "), std::string::npos);
            const auto [known, added] = first.emplace(file, outcome.Answer);
            EXPECT_EQ(outcome.Answer, known->second)
                << workers << " workers, " << spinning << " threads spinning"
                << (slowed ? ", slowed" : "");
        }
        done = true;
    }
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
             fs::copy_file(path.parent_path() / "4x2-1.2.3.4.5.6.7.tbl", path,
                           fs::copy_options::overwrite_existing);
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

// A cache folder that cannot serve gives one note that names it, however many tables and board
// sizes there are; the answers come all the same.
TEST_F(SolveCommand, WithoutAWritableCacheTheTablesLiveInMemory) {
    const std::string a = Put("a.qx", Game(3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11}));
    const std::string b = Put("b.qx", TwoMoves2x3);
    const std::string plainFile = Put("plain", Bytes{1});
    const std::string escapeFile = Put("plain\x1b[2J", Bytes{1});
    fs::create_directories(Folder() / "xdg");
    Put("xdg/qx", Bytes{1});
    const std::string unusable = ": таблицы строятся только в памяти и при следующем запуске "
                                 "будут построены снова\n";
    struct Case {
        const char* name;
        CacheVariables cache;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"cache under a file",
         {plainFile, std::nullopt},
         "qx-solve: папка кэша " + plainFile + "/qx недоступна (часть пути не является папкой)" +
             unusable},
        {"cache under a file whose name has a control character, escaped",
         {escapeFile, std::nullopt},
         "qx-solve: папка кэша " + Folder().string() +
             "/plain\\033[2J/qx недоступна (часть пути не является папкой)" + unusable},
        {"the cache folder is a file",
         {(Folder() / "xdg").string(), std::nullopt},
         "qx-solve: папка кэша " + (Folder() / "xdg" / "qx").string() +
             " недоступна (часть пути не является папкой)" + unusable},
        {"no folder named",
         {std::nullopt, std::nullopt},
         "qx-solve: папка кэша не найдена (не заданы XDG_CACHE_HOME и HOME)" + unusable},
        {"relative folders ignored",
         {"cache", "home"},
         "qx-solve: папка кэша не найдена (не заданы XDG_CACHE_HOME и HOME)" + unusable},
    };
    FAnswering = WithTables;
    for (const Case& c : cases) {
        FCache = c.cache;
        const Outcome run = Solve({a, b});
        EXPECT_EQ(run.Status, 0) << c.name;
        EXPECT_EQ(run.Out, a + ": 1 ход\n11\n" + b + ": 2 хода\n3 4\n") << c.name;
        EXPECT_EQ(run.Err, c.err) << c.name;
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

// Writes to files grow no larger than `bytes` for the life of the object: they fail as on a
// full disk (with EFBIG), and the signal such a write raises is ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : FAction(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &FPrevious);
        const rlimit limit{bytes, FPrevious.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &FPrevious);
        std::signal(SIGXFSZ, FAction);
    }

private:
    rlimit FPrevious{};
    void (*FAction)(int);
};

// The tables wanted for later are built after the answer only while the cache keeps what is
// built: once a table could not be written, they would only be lost with the run.
TEST_F(SolveCommand, NothingIsBuiltForLaterOnceTheCacheCannotKeepIt) {
    const std::string file = Put("a.qx", TwoMoves2x3);
    const Shape later(3, 3);
    FAnswering = [&later](const CheckedBoard& board, const SolveContext& context,
                          const StopToken& budget) {
        context.Tables.Want(OwnTables(later));
        return WithTables(board, context, budget);
    };
    FConsole.Terminal = true;
    FConsole.Delay = std::chrono::milliseconds(0);
    for (const bool full : {false, true}) {
        fs::remove_all(Cache());
        std::optional<FileSizeLimit> limit;
        if (full) {
            limit.emplace(TableFileHeaderSize + 1);
        }
        const Outcome run = SolveOnScreen({file});
        limit.reset();
        EXPECT_EQ(run.Status, 0) << full;
        EXPECT_EQ(run.Out.find("построение таблиц для доски 3×3") == std::string::npos, full)
            << run.Out;
        std::vector<std::string> screen{file + ": 2 хода", "3 4"};
        if (full) {
            screen.insert(screen.begin(),
                          "qx-solve: не удалось записать таблицы в " + (Cache() / "qx").string() +
                              " (файл слишком велик): они построены только в "
                              "памяти и при следующем запуске будут построены снова");
        }
        EXPECT_EQ(test::ScreenLines(run.Out), screen) << run.Out;
    }
}

TEST_F(SolveCommand, CacheFolderFromXdgCacheHomeElseHome) {
    const std::string file = Put("a.qx", Goal2x3);
    FAnswering = WithTables;
    FCache = {std::nullopt, (Folder() / "home").string()};
    EXPECT_EQ(Solve({file}).Status, 0);
    EXPECT_TRUE(fs::is_regular_file(Folder() / "home" / ".cache" / "qx" / Table2x3));
    FCache = {(Folder() / "xdg").string(), (Folder() / "home2").string()};
    EXPECT_EQ(Solve({file}).Status, 0);
    EXPECT_TRUE(fs::is_regular_file(Folder() / "xdg" / "qx" / Table2x3));
    EXPECT_FALSE(fs::exists(Folder() / "home2"));
}

} // namespace
} // namespace qx::solver
