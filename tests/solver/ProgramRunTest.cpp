// The built qx-solve itself, as a user runs it: on a terminal, into a pipe, onto a full disk,
// two at once on one cache, ended by a signal.

#include "ProgramRunning.h"
#include "SolverTestSupport.h"
#include "TerminalScreen.h"
#include "storage/TableFile.h"
#include "storage/TableFileWriting.h"
#include "support/SavedGameBytes.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <poll.h>
#include <random>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace qx::solver {
namespace {

namespace fs = std::filesystem;
using test::Output;

// 1 2 3 4 / 5 6 7 8 / 9 10 11 _ after a position 49 moves away: far enough that its tables
// are built, small enough that they build in a blink.
const Cells Far4x3 = {0, 11, 10, 9, 8, 7, 6, 5, 4, 3, 1, 2};

// The width of the terminal a program runs on: the moves are wrapped at it.
constexpr int TerminalColumns = 80;

// The names of the events of an inotify descriptor that have come, in order; of a blocking
// descriptor, waits for one.
std::vector<std::string> EventNames(int descriptor) {
    std::vector<std::string> names;
    alignas(inotify_event) std::array<char, 1 << 16> buffer{};
    const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
    for (std::size_t at = 0; got > 0 && at < static_cast<std::size_t>(got);) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        names.emplace_back(event->len > 0 ? event->name : "");
        at += sizeof(inotify_event) + event->len;
    }
    return names;
}

// Events `mask` of the files of `folder`, from now on.
class FolderWatch {
public:
    FolderWatch(const fs::path& folder, std::uint32_t mask, bool blocking)
        : FDescriptor(::inotify_init1(IN_CLOEXEC | (blocking ? 0 : IN_NONBLOCK))) {
        ::inotify_add_watch(FDescriptor, folder.c_str(), mask);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch() { ::close(FDescriptor); }
    int Descriptor() const { return FDescriptor; }

private:
    int FDescriptor;
};

std::vector<std::string> TemporaryFilesIn(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (TemporaryTableFileOf(entry.path().filename().string())) {
            found.push_back(entry.path().filename().string());
        }
    }
    return found;
}

class ProgramRun : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (FFolder.Path() / name).string(); }
    std::string Put(const std::string& name, const std::vector<std::int64_t>& values) {
        return test::PutValues(PathOf(name), values);
    }
    std::string Put(const std::string& name, const Shape& shape, const Cells& cells) {
        return test::PutGame(FFolder.Path() / name, shape, cells);
    }
    fs::path Cache() const { return FFolder.Path() / "cache"; }
    fs::path Tables() const { return Cache() / "qx"; }

    static std::unique_ptr<test::ProgramRun> Start(const std::vector<std::string>& args,
                                                   const fs::path& cache,
                                                   Output output = Output::Pipes,
                                                   const std::string& input = {},
                                                   int columns = TerminalColumns) {
        return std::make_unique<test::ProgramRun>(QX_SOLVE_PROGRAM, args, cache, output, input,
                                                  columns);
    }

private:
    test::TemporaryFolder FFolder;
};

// Two small boards and a fresh cache on a terminal: the screen holds the results alone, each
// line clean.
TEST_F(ProgramRun, OnATerminalTheResultsHaveTheirOwnLines) {
    const std::string a = Put("a.qx", {2, 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9});
    const std::string b = Put("b.qx", {3, 3, 0, 1, 2, 3, 4, 0, 5, 7, 8, 6});
    const std::string none = PathOf("none.qx");
    const auto run = Start({a, none, b}, Cache(), Output::Terminal);
    EXPECT_EQ(run->Finish(), 1);
    EXPECT_EQ(test::ScreenLines(run->Out()),
              (std::vector<std::string>{
                  a + ": 1 ход",
                  "9",
                  "qx-solve: " + none + ": не удалось открыть файл: нет такого файла",
                  b + ": 2 хода",
                  "5 6",
              }))
        << run->Out();
}

TEST_F(ProgramRun, WithoutATerminalNothingButResultsAndMessages) {
    const std::string a = Put("a.qx", {2, 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9});
    const auto run = Start({a}, Cache());
    EXPECT_EQ(run->Finish(), 0);
    EXPECT_EQ(run->Out(), a + ": 1 ход\n9\n");
    EXPECT_EQ(run->Err(), "");
}

// "-" names standard input, as in other tools, even after "--"; a second "-" reads on where the
// first left it, at its end here: standard input stays open.
TEST_F(ProgramRun, ADashIsStandardInput) {
    const qx::test::Bytes bytes = qx::test::File(4, {2, 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9});
    const std::string game(bytes.begin(), bytes.end());
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-"}, {"--", "-"}}) {
        const auto run = Start(args, Cache(), Output::Pipes, game);
        EXPECT_EQ(run->Finish(), 0) << args.size();
        EXPECT_EQ(run->Out(), "-: 1 ход\n9\n");
        EXPECT_EQ(run->Err(), "");
    }
    const auto twice = Start({"-", "-"}, Cache(), Output::Pipes, game);
    EXPECT_EQ(twice->Finish(), 2);
    EXPECT_EQ(twice->Out(), "-: 1 ход\n9\n");
    EXPECT_EQ(twice->Err(), "qx-solve: -: файл повреждён или имеет неверный формат: файл пуст\n");
    const auto empty = Start({"-"}, Cache());
    EXPECT_EQ(empty->Finish(), 2);
    EXPECT_EQ(empty->Err(), "qx-solve: -: файл повреждён или имеет неверный формат: файл пуст\n");
}

// Results that cannot be written say why, in Russian.
TEST_F(ProgramRun, OutputThatCannotBeWrittenSaysWhy) {
    const std::string a = Put("a.qx", {2, 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9});
    struct Case {
        Output output;
        std::string reason;
    };
    for (const Case& c :
         {Case{Output::FullDisk, "нет места на диске"}, Case{Output::Closed, "файл не открыт"}}) {
        for (const std::string& arg : {a, std::string("-h")}) {
            const auto run = Start({arg}, Cache(), c.output);
            EXPECT_EQ(run->Finish(), 32) << c.reason << ", " << arg;
            EXPECT_EQ(run->Err(), "qx-solve: не удалось вывести результат: " + c.reason + "\n")
                << arg;
        }
    }
}

// Two runs started together on one cold cache: each table is written once, by one of them, and
// both answer right.
TEST_F(ProgramRun, TwoRunsOnOneColdCacheBuildEachTableOnce) {
    const Shape shape(4, 3);
    const std::string file = Put("a.qx", shape, Far4x3);
    fs::create_directories(Tables());
    const FolderWatch renames(Tables(), IN_MOVED_TO, false);
    const auto first = Start({file}, Cache());
    const auto second = Start({file}, Cache());
    EXPECT_EQ(first->Finish(), 0);
    EXPECT_EQ(second->Finish(), 0);
    const std::string answer = test::ShortestAnswer(file, shape, Far4x3);
    EXPECT_EQ(first->Out(), answer);
    EXPECT_EQ(second->Out(), answer);
    std::map<std::string, int> written;
    for (const std::string& name : EventNames(renames.Descriptor())) {
        ++written[name];
    }
    std::map<std::string, int> once;
    for (const auto& tiles : LayoutFor(shape).Patterns) {
        once[TableFileName(shape, tiles)] = 1;
    }
    EXPECT_EQ(written, once);
}

// A run that needs a table another run is building waits, and says so on its line; when the
// other is killed, it builds the table itself, and no line is left.
TEST_F(ProgramRun, ARunWaitsForAnotherAndGoesOnWhenTheOtherIsKilled) {
    const Shape shape(4, 3);
    const std::string file = Put("a.qx", shape, Far4x3);
    fs::create_directories(Tables());
    test::LockHolder other(Tables(), TableFileName(shape, LayoutFor(shape).Patterns.front()));
    const auto run = Start({file}, Cache(), Output::Terminal);
    EXPECT_TRUE(run->ReadUntil("qx-solve: ожидание таблиц для досок 4×3 и 3×4 от другого "
                               "запуска: 1 с"))
        << run->Out();
    other.Kill();
    EXPECT_EQ(run->Finish(), 0);
    EXPECT_EQ(test::ScreenLines(run->Out()),
              test::ScreenLines(test::ShortestAnswer(file, shape, Far4x3, TerminalColumns)))
        << run->Out();
}

// A first 4×4 run on a terminal (the quick tables are there, copied to spare their build): the
// answer first, then the full set is built, on a line of its own. Ctrl-C, or SIGTERM, then clears
// the line (and the "^C" the terminal echoed), ends the run with the shell's status for it, and
// leaves no temporary file.
TEST_F(ProgramRun, AFirst4x4RunShowsTheFullBuildAfterTheAnswerUntilInterrupted) {
    const Shape shape(4, 4);
    const auto quick = QuickTables(shape);
    ASSERT_TRUE(quick.has_value());
    std::mt19937 random(1616);
    const Cells cells = test::RandomPosition(shape, random);
    const std::string file = Put("a.qx", shape, cells);
    const std::string answer = test::ShortestAnswer(file, shape, cells, TerminalColumns);
    test::SharedHeuristic(*quick);
    struct Case {
        const char* name;
        std::function<void(test::ProgramRun&)> interrupt;
        int status;
    };
    const std::vector<Case> cases = {
        {"Ctrl-C", [](test::ProgramRun& run) { run.Type("\x03"); }, 130},
        {"SIGTERM", [](test::ProgramRun& run) { ::kill(run.Process(), SIGTERM); }, 143},
    };
    for (const Case& c : cases) {
        fs::remove_all(Cache());
        fs::create_directories(Tables());
        for (const auto& tiles : quick->Layout.Patterns) {
            const std::string name = TableFileName(shape, tiles);
            fs::create_symlink(test::SharedTableFolder() / name, Tables() / name);
        }
        const auto run = Start({file}, Cache(), Output::Terminal);
        EXPECT_TRUE(run->ReadUntil("qx-solve: построение полных таблиц для доски 4×4: "))
            << c.name << ": " << run->Out();
        EXPECT_LT(run->Out().find(answer.substr(0, answer.find('\n'))),
                  run->Out().find("построение полных"))
            << c.name << ": the answer first";
        c.interrupt(*run);
        EXPECT_EQ(run->Finish(), c.status) << c.name;
        EXPECT_EQ(test::ScreenLines(run->Out()), test::ScreenLines(answer))
            << c.name << ": " << run->Out();
        EXPECT_EQ(TemporaryFilesIn(Tables()), std::vector<std::string>{}) << c.name;
    }
}

// A run ended by a signal while it writes a table leaves no temporary file: the signal is sent
// the moment the file appears.
TEST_F(ProgramRun, ASignalWhileATableIsWrittenLeavesNoTemporaryFile) {
    const Shape shape(4, 3);
    const std::string file = Put("a.qx", shape, Far4x3);
    fs::create_directories(Tables());
    const FolderWatch creations(Tables(), IN_CREATE, true);
    const auto run = Start({file}, Cache());
    bool writing = false;
    pollfd created{creations.Descriptor(), POLLIN, 0};
    const int patience = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(test::Patience).count());
    while (!writing && ::poll(&created, 1, patience) > 0) {
        writing =
            std::ranges::any_of(EventNames(creations.Descriptor()), [](const std::string& name) {
                return TemporaryTableFileOf(name).has_value();
            });
    }
    ASSERT_TRUE(writing);
    ::kill(run->Process(), SIGTERM);
    EXPECT_EQ(run->Finish(), 143);
    EXPECT_EQ(TemporaryFilesIn(Tables()), std::vector<std::string>{});
}

// On a narrow terminal the moves are wrapped at its width, each move whole; into a pipe they
// stay on one line, as scripts read them.
TEST_F(ProgramRun, OnANarrowTerminalTheMovesWrapAtItsWidth) {
    const Shape shape(4, 3);
    const std::string file = Put("a.qx", shape, Far4x3);
    for (const int columns : {40, 80}) {
        const auto run = Start({file}, Cache(), Output::Terminal, {}, columns);
        EXPECT_EQ(run->Finish(), 0);
        const std::vector<std::string> lines = test::ScreenLines(run->Out());
        EXPECT_EQ(lines, test::ScreenLines(test::ShortestAnswer(file, shape, Far4x3,
                                                                static_cast<std::size_t>(columns))))
            << run->Out();
        EXPECT_GT(lines.size(), 2U) << columns;
    }
    const auto piped = Start({file}, Cache());
    EXPECT_EQ(piped->Finish(), 0);
    EXPECT_EQ(piped->Out(), test::ShortestAnswer(file, shape, Far4x3));
}

// "-" read from a terminal says on one line what it waits for; the answer comes once the input
// ends (Ctrl-D).
TEST_F(ProgramRun, StandardInputFromATerminalSaysWhatItWaitsFor) {
    const auto text = Start({"--text", "-"}, Cache(), Output::TypedIn);
    ASSERT_TRUE(text->ReadUntil("qx-solve: -: введите позицию (0 или «.» — пустая клетка), в "
                                "конце Ctrl-D"))
        << text->Out();
    text->Type("1 2 3/4 . 5/7 8 6\n");
    text->Type("\x04");
    EXPECT_EQ(text->Finish(), 0);
    const std::vector<std::string> screen = test::ScreenLines(text->Out());
    ASSERT_GE(screen.size(), 2U) << text->Out();
    EXPECT_EQ(std::vector<std::string>(screen.end() - 2, screen.end()),
              (std::vector<std::string>{"-: 2 хода", "5 6"}))
        << text->Out();

    const auto game = Start({"-"}, Cache(), Output::TypedIn);
    ASSERT_TRUE(game->ReadUntil("qx-solve: -: жду сохранённую игру (позицию текстом читает "
                                "--text), в конце Ctrl-D"))
        << game->Out();
    game->Type("\x04");
    EXPECT_EQ(game->Finish(), 2);
    EXPECT_NE(game->Out().find("qx-solve: -: файл повреждён или имеет неверный формат: файл пуст"),
              std::string::npos)
        << game->Out();
}

} // namespace
} // namespace qx::solver
