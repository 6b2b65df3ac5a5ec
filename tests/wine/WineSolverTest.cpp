// qx-solve.exe under Wine as a user runs it from a console, against this (Linux) build's
// qx-solve: the same answers and messages byte for byte, whatever the names of the files, from
// files and from standard input; Ctrl-C, which ends it with the shell's status and leaves no
// table half written.
#include "support/SavedGameBytes.h"
#include "wine/WineSupport.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// Saved games as the game writes them: the width 4, the columns, the rows, the moves, the cells.
Bytes Game(int cols, int rows, const std::vector<std::int64_t>& cells) {
    std::vector<std::int64_t> values{cols, rows, 0};
    values.insert(values.end(), cells.begin(), cells.end());
    return File(4, values);
}

std::string Text(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// 1 2 3 / 4 _ 5 / 7 8 6: two moves.
const Bytes Near3x3 = Game(3, 3, {1, 2, 3, 4, 0, 5, 7, 8, 6});
// 49 moves from the goal: its tables are built, in a blink.
const Bytes Far4x3 = Game(4, 3, {0, 11, 10, 9, 8, 7, 6, 5, 4, 3, 1, 2});
const Bytes Near2x5 = Game(2, 5, {1, 2, 3, 4, 5, 6, 7, 8, 0, 9});

// The files of `folder` that are temporary files of a table's write: ".NAME.tbl.XXXXXX".
std::vector<std::string> TemporaryFilesIn(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") && name.find(".tbl.") != std::string::npos) {
            found.push_back(name);
        }
    }
    return found;
}

class WineSolver : public WineTest {
protected:
    void SetUp() override {
        WineTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // A cache as a first run finds it: none.
        fs::remove_all(SolverCache());
    }

    void Put(const std::string& name, const Bytes& bytes) { WriteBytes(folder / name, bytes); }

    // qx-solve.exe of the Windows build with `args`, in the test's folder.
    std::unique_ptr<CapturedRun> Windows(const std::vector<std::string>& args,
                                         const std::string& input = {},
                                         bool inputFromFile = false) const {
        std::vector<std::string> command{wine, (windowsBuild / "qx-solve.exe").string()};
        command.insert(command.end(), args.begin(), args.end());
        return std::make_unique<CapturedRun>(command, folder, input, std::vector<std::string>{},
                                             inputFromFile);
    }

    // This build's qx-solve with `args`, in the test's folder, its cache one of the test's own.
    std::unique_ptr<CapturedRun> Linux(const std::vector<std::string>& args,
                                       const std::string& input = {}) const {
        std::vector<std::string> command{QX_LINUX_SOLVER};
        command.insert(command.end(), args.begin(), args.end());
        return std::make_unique<CapturedRun>(
            command, folder, input,
            std::vector<std::string>{"XDG_CACHE_HOME=" + (folder / ".linux-cache").string()});
    }

    // Runs both with `args` and `input`: the same status, output and messages.
    void ExpectTheSame(const std::vector<std::string>& args, const std::string& input = {}) {
        SCOPED_TRACE(testing::Message() << "qx-solve " << ::testing::PrintToString(args));
        const auto linux = Linux(args, input);
        const auto windows = Windows(args, input);
        const int linuxStatus = linux->Finish();
        EXPECT_EQ(windows->Finish(), linuxStatus);
        EXPECT_EQ(windows->Out(), linux->Out());
        EXPECT_EQ(windows->Err(), linux->Err());
    }
};

// The same answers as this build's, byte for byte: the lines end in "\n" alone, and a name in
// another script than the machine's reads back as it was typed.
TEST_F(WineSolver, TheAnswersAreTheLinuxBuildsByteForByte) {
    Put("a.qx", Near3x3);
    Put("партия 4×3.qx", Far4x3);
    Put("b.qx", Near2x5);
    const auto windows = Windows({"a.qx", "партия 4×3.qx", "b.qx"});
    ASSERT_EQ(windows->Finish(), 0) << windows->Err();
    EXPECT_TRUE(windows->Out().starts_with("a.qx: 2 хода\n5 6\nпартия 4×3.qx: 49 ходов\n"))
        << windows->Out();
    EXPECT_EQ(windows->Out().find('\r'), std::string::npos);
    ExpectTheSame({"a.qx", "партия 4×3.qx", "b.qx"});
    // The tables it built are in its cache, %LOCALAPPDATA%\qx.
    EXPECT_TRUE(fs::is_regular_file(SolverCache() / "4x3-1.2.3.4.5.6.tbl"));
}

// What keeps a game from being solved is told as this build tells it, with the same status:
// a missing file, a folder, a damaged one, a bad option; games on standard input, from a pipe
// and from a file, and a second "-" that finds it read to its end.
TEST_F(WineSolver, WhatKeepsAGameFromBeingSolvedIsToldAsOnLinux) {
    Put("пустой.qx", {});
    Put("a.qx", Near3x3);
    ExpectTheSame({"нет.qx"});
    ExpectTheSame({"."});
    ExpectTheSame({"пустой.qx", "a.qx"});
    ExpectTheSame({"--быстро"});
    ExpectTheSame({});
    ExpectTheSame({"-"}, Text(Near3x3));
    ExpectTheSame({"-", "-"}, Text(Near2x5));
    const auto fromFile = Windows({"-"}, Text(Near3x3), true);
    EXPECT_EQ(fromFile->Finish(), 0) << fromFile->Err();
    EXPECT_EQ(fromFile->Out(), "-: 2 хода\n5 6\n");
}

// Positions typed or read as text, the moves by direction and the boards on the way, JSON,
// solutions checked and positions made: all as this build gives them, under names in Cyrillic.
TEST_F(WineSolver, PositionsAsTextChecksAndNewPositionsAsOnLinux) {
    const std::string near = "1 2 3/4 . 5/7 8 6";
    Put("позиции.txt", Bytes{'1', ' ', '0', ' ', '/', '\n', '2', ' ', '1', ' ', '0', ' ', '/', '\n',
                             '0', ' ', 'x', '\n'});
    Put("a.qx", Near3x3);
    ExpectTheSame({"-p", near, "--text", "позиции.txt", "a.qx"});
    ExpectTheSame({"--text", "-"}, near + "\n");
    ExpectTheSame({"--show=all", "--moves=dirs", "-p", near});
    ExpectTheSame({"--json", "-p", near, "-p", "2 1 3/4 5 6/7 8 0", "нет.qx", "a.qx"});
    ExpectTheSame({"--check", "-p", near, "L", "U", "D", "U"});
    ExpectTheSame({"--check", "--json", "a.qx", "5", "1"});
    ExpectTheSame({"--new", "4x4", "--seed", "1", "--text", "-"});
    ExpectTheSame({"--new", "3x3", "--seed", "1", "--distance", "20", "--text", "-"});
    ExpectTheSame({"--new", "4x4", "--seed", "1", "нет/новая.qx"});

    // A saved game made under a Cyrillic name: the same bytes as this build makes.
    const auto linux = Linux({"--new", "4x3", "--seed", "5", "новая.qx"});
    ASSERT_EQ(linux->Finish(), 0) << linux->Err();
    const Bytes made = ReadBytes(folder / "новая.qx");
    fs::remove(folder / "новая.qx");
    const auto windows = Windows({"--new", "4x3", "--seed", "5", "новая.qx"});
    EXPECT_EQ(windows->Finish(), 0) << windows->Err();
    EXPECT_EQ(windows->Out(), linux->Out());
    EXPECT_EQ(ReadBytes(folder / "новая.qx"), made);
}

// Ctrl-C (Wine hands the program SIGINT as Windows' Ctrl-C) while the first 4×4 run builds its
// quick tables, the moment the first of them is being written: the program ends with 130, as a
// POSIX shell tells a program ended by SIGINT, and leaves no temporary file.
TEST_F(WineSolver, CtrlCWhileATableIsWrittenEndsItWith130AndLeavesNoTemporaryFile) {
    Put("a.qx", Game(4, 4, {13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2}));
    fs::create_directories(SolverCache());
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    inotify_add_watch(watch, SolverCache().c_str(), IN_CREATE);
    const auto run = Windows({"a.qx"});
    bool writing = false;
    pollfd created{watch, POLLIN, 0};
    while (!writing && poll(&created, 1, 60000) > 0) {
        alignas(inotify_event) std::array<char, 1 << 16> buffer{};
        const ssize_t got = read(watch, buffer.data(), buffer.size());
        for (std::size_t at = 0; got > 0 && at < static_cast<std::size_t>(got);) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            const std::string name = event->len > 0 ? event->name : "";
            writing = writing || (name.starts_with(".") && name.find(".tbl.") != std::string::npos);
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    ASSERT_TRUE(writing) << "no table was written";
    kill(run->Process(), SIGINT);
    EXPECT_EQ(run->Finish(), 130) << run->Err();
    EXPECT_EQ(run->Out(), "") << "no answer before its tables";
    EXPECT_EQ(TemporaryFilesIn(SolverCache()), std::vector<std::string>{});
}

// The names of the finished tables in `folder`, in order.
std::vector<std::string> TablesIn(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(".") && name.ends_with(".tbl")) {
            found.push_back(name);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A first 2×7 run on an empty cache answers from the quick tables and gives its caller control
// back at once, leaving the full tables to a detached process of its own; that process goes on
// after the run, builds them, and a later run answers from them without building any.
TEST_F(WineSolver, TheFullTablesAreBuiltInTheBackgroundAfterTheAnswer) {
    for (const char* seed : {"3", "4"}) {
        const auto made = Linux({"--new", "2x7", "--seed", seed, std::string("p") + seed + ".qx"});
        ASSERT_EQ(made->Finish(), 0) << made->Err();
    }
    const auto expected = Linux({"p3.qx", "p4.qx"});
    ASSERT_EQ(expected->Finish(), 0) << expected->Err();
    const auto first = Windows({"p3.qx"});
    ASSERT_EQ(first->Finish(), 0) << first->Err();
    EXPECT_TRUE(expected->Out().starts_with(first->Out())) << first->Out();
    EXPECT_EQ(first->Err(), "");
    const std::vector<std::string> quick = TablesIn(SolverCache());
    ASSERT_FALSE(quick.empty());
    // Handed on before the run returned: the lock of a table that is not there yet, which the
    // process building it took before the run went on.
    std::vector<std::string> handed;
    for (const auto& entry : fs::directory_iterator(SolverCache())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") && name.ends_with(".lock")) {
            const std::string table = name.substr(1, name.size() - 6) + ".tbl";
            if (std::find(quick.begin(), quick.end(), table) == quick.end()) {
                handed.push_back(table);
            }
        }
    }
    EXPECT_FALSE(handed.empty()) << "no table was left to a build of its own";

    // Built by a process that this test did not wait for: each table appears whole, once moved
    // into place.
    std::vector<std::string> full = quick;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (full == quick && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        full = TablesIn(SolverCache());
    }
    ASSERT_NE(full, quick) << "no table was built in the background";
    const auto later = Windows({"p4.qx"});
    ASSERT_EQ(later->Finish(), 0) << later->Err();
    EXPECT_EQ(first->Out() + later->Out(), expected->Out());
    EXPECT_EQ(TablesIn(SolverCache()), full) << "the later run built tables of its own";
    EXPECT_EQ(TemporaryFilesIn(SolverCache()), std::vector<std::string>{});
}

} // namespace
} // namespace qx::test
