// The command in the test's own process, in what only POSIX systems have: a file that its
// owner's permissions keep from the account, a full disk (/dev/full, a file size limit), names
// with control characters, the XDG cache folders, a named pipe.
#include "ProgramRunning.h"
#include "SolveCommandFixture.h"
#include "TerminalScreen.h"
#include "base/BoardSizes.h"
#include "command/SolverVersion.h"
#include "command/Texts.h"
#include "storage/TableFile.h"
#include "support/FileSizeLimit.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <future>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qx::solver {
namespace {

using namespace test; // NOLINT(google-build-using-namespace): the fixture's own names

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
    const std::string damaged = "файл повреждён или имеет неверный формат: ";
    const std::string tooLarge =
        "слишком велика: решаются доски не больше 10×10 и все доски не более чем из 16 клеток\n";
    // Why, and what the goal is.
    const std::string goal =
        " (цель: фишки 1, 2, 3... по строкам, пустая клетка в правом нижнем углу)\n";
    const std::string unsolvable = "у этой расстановки нет решения: никакими ходами её не "
                                   "привести к цели — для этого пришлось бы поменять местами две "
                                   "фишки" +
                                   goal;
    const auto unsolvableLine = [&goal](const std::string& line) {
        return "у этой расстановки нет решения: на доске в " +
               std::string(line == "строку" ? "одну " : "один ") + line +
               " фишки не могут обойти друг друга, а стоят не по порядку" + goal;
    };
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
         "qx-solve: @none.qx: не удалось открыть файл: нет такого файла\n"},
        {"under a file",
         {{"a.qx", Goal2x3}},
         {"@a.qx/b.qx"},
         1,
         "",
         "qx-solve: @a.qx/b.qx: не удалось открыть файл: часть пути не является папкой\n"},
        {"a folder", {}, {"@"}, 1, "", "qx-solve: @: не удалось открыть файл: это папка\n"},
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
         "qx-solve: @a.qx: " + unsolvable},
        {"unsolvable line",
         {{"a.qx", Game(5, 1, {1, 3, 2, 0, 4})}},
         {"@a.qx"},
         8,
         "",
         "qx-solve: @a.qx: " + unsolvableLine("строку")},
        {"unsolvable line of the parity of a solvable arrangement",
         {{"a.qx", Game(1, 5, {0, 1, 3, 4, 2})}},
         {"@a.qx"},
         8,
         "",
         "qx-solve: @a.qx: " + unsolvableLine("столбец")},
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
         "qx-solve: @none.qx: не удалось открыть файл: нет такого файла\n"
         "qx-solve: @b.qx: " +
             damaged +
             "ширина значений 9, а должна быть от 1 до 4\n"
             "qx-solve: @c.qx: " +
             unsolvable},
        {"an empty name: a file that cannot be opened",
         {},
         {""},
         1,
         "",
         "qx-solve: : не удалось открыть файл: нет такого файла\n"},
        {"names with control characters, escaped",
         {{"new\nline.qx", Goal2x3}},
         {"@nosuch\x1b[2J.qx", "@new\nline.qx"},
         1,
         "@new\\nline.qx: 0 ходов\n\n",
         "qx-solve: @nosuch\\033[2J.qx: не удалось открыть файл: нет такого файла\n"},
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
         "qx-solve: -h: не удалось открыть файл: нет такого файла\n"},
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
    EXPECT_EQ(told, "qx-solve: " + file + ": не удалось открыть файл: нет прав доступа\n");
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
        std::optional<qx::test::FileSizeLimit> limit;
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

// A board too large to be answered is refused by its header alone: not a cell is read. Here
// the file is a pipe that gives its header and then nothing, never ending until the test is
// over: a reader that waited for the cells would wait until it is.
TEST_F(SolveCommand, AHeaderOfABoardTooLargeIsRefusedBeforeItsCellsAreRead) {
    struct Case {
        std::vector<std::int64_t> header;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{20000, 20000, 0},
         16,
         "доска 20000×20000 " + std::string("слишком велика: решаются доски "
                                            "не больше 10×10 и все доски не "
                                            "более чем из 16 клеток\n")},
        {{11, 10, 0},
         16,
         "доска 11×10 слишком велика: решаются доски не больше 10×10 и все доски "
         "не более чем из 16 клеток\n"},
        {{50000, 50000, 0},
         2,
         "файл повреждён или имеет неверный формат: доска 50000×50000 "
         "слишком велика, чтобы её хранить\n"},
    };
    const fs::path pipe = Folder() / "pipe.qx";
    for (const Case& c : cases) {
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        std::promise<void> done;
        std::thread writer([&pipe, &c, over = done.get_future()] {
            const Bytes header = qx::test::File(4, c.header);
            std::ofstream out(pipe, std::ios::binary);
            out.write(reinterpret_cast<const char*>(header.data()),
                      static_cast<std::streamsize>(header.size()));
            out.flush();
            over.wait_for(test::Patience);
        });
        const Outcome run = Solve({pipe.string()});
        done.set_value();
        writer.join();
        fs::remove(pipe);
        EXPECT_EQ(run.Status, c.status) << c.err;
        EXPECT_EQ(run.Err, "qx-solve: " + pipe.string() + ": " + c.err);
    }
}

} // namespace
} // namespace qx::solver
