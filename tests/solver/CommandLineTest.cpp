// What the command line asks for: here the number of workers, --threads.
#include "command/CommandLine.h"

#include "command/SolveCommand.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace qx::solver {
namespace {

// --threads takes a number from 1 to MaxThreads, apart or after "="; anything else is a bad
// command line, which names what was given, and so is --threads with nothing after it. After
// "--" it is a file like any other.
TEST(CommandLine, ThreadsFromOneToTheMost) {
    struct Case {
        std::vector<std::string> args;
        std::optional<unsigned> threads; // when the line is good
        std::string given;               // when it is not
        std::vector<std::string> files;
    };
    const std::string most = std::to_string(MaxThreads);
    const std::vector<Case> cases = {
        {{"--threads", "3", "a.qx"}, 3, "", {"a.qx"}},
        {{"a.qx", "--threads=1"}, 1, "", {"a.qx"}},
        {{"--threads=" + most, "a.qx"}, MaxThreads, "", {"a.qx"}},
        {{"--threads", "07", "a.qx"}, 7, "", {"a.qx"}},
        {{"--", "--threads", "3"}, std::nullopt, "", {"--threads", "3"}},
        {{"a.qx"}, std::nullopt, "", {"a.qx"}},
        {{"--threads", "0", "a.qx"}, std::nullopt, "0", {}},
        {{"--threads=" + std::to_string(MaxThreads + 1), "a.qx"},
         std::nullopt,
         std::to_string(MaxThreads + 1),
         {}},
        {{"--threads", "-1", "a.qx"}, std::nullopt, "-1", {}},
        {{"--threads", "+2", "a.qx"}, std::nullopt, "+2", {}},
        {{"--threads=3x", "a.qx"}, std::nullopt, "3x", {}},
        {{"--threads=99999999999999999999", "a.qx"}, std::nullopt, "99999999999999999999", {}},
        {{"--threads=", "a.qx"}, std::nullopt, "", {}},
        {{"a.qx", "--threads"}, std::nullopt, "", {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = ReadCommandLine(c.args);
        const bool good = c.threads || !c.files.empty();
        std::string name;
        for (const std::string& arg : c.args) {
            name += " " + arg;
        }
        if (good) {
            EXPECT_EQ(line.Wanted, CommandLine::Action::Solve) << name;
            EXPECT_EQ(line.Threads, c.threads) << name;
            EXPECT_EQ(line.Files, c.files) << name;
        } else {
            EXPECT_EQ(line.Wanted, CommandLine::Action::Usage) << name;
            EXPECT_EQ(line.Problem, CommandLine::Fault::BadThreads) << name;
            EXPECT_EQ(line.Option, c.given) << name;
        }
    }
}

// A bad --threads is the usage error: nothing is solved, and the message says what is wanted.
TEST(CommandLine, ABadThreadsIsTheUsageError) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string wanted =
        "qx-solve: --threads: нужно число потоков от 1 до " + std::to_string(MaxThreads);
    const std::string more = "\nПодробнее: qx-solve --help\n";
    for (const Case& c :
         {Case{{"--threads", "0", "none.qx"}, wanted + ", а не «0»" + more},
          Case{{"none.qx", "--threads"}, wanted + more},
          Case{{"--threads=\x1b[2J", "none.qx"}, wanted + ", а не «\\033[2J»" + more}}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunSolveCommand(c.args, out, err, {}), 64) << c.args.front();
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), c.err);
    }
}

} // namespace
} // namespace qx::solver
