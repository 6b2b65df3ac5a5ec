/*
 * Pins how ReadCommandLine turns an argument list into a CommandLine, and how RunSolveCommand
 * reports a bad thread count. A good list gives the action in Wanted, with its inputs, moves and
 * settings in other fields. A list not understood gives Usage, with the fault in Problem and the
 * words that tell of it in Option, Value and Other.
 */
#include "command/CommandLine.h"

#include "command/SolveCommand.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace qx::solver {
namespace {

using Action = CommandLine::Action;
using Fault = CommandLine::Fault;
using Showing = CommandLine::Showing;

// Each argument list, and what it asks for: the inputs as "file" or "-p text", in order.
TEST(CommandLine, WhatEachArgumentListAsksFor) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::vector<std::string> inputs;
        std::vector<std::string> moves = {};
    };
    // After "--" nothing is an option, so "-p" and "-h" there are files. With --check the first
    // plain word is the position's file and the rest are moves, unless -p gives the position: in
    // --check 5 -p "1 2/0 3" 6 both 5 and 6 are moves, so the 5 can be sorted only once the later
    // -p is known. Help and version win over what follows them, even an unknown --bad or a --new
    // without its size.
    const std::vector<Case> cases = {
        {{"a.qx", "b.qx"}, Action::Solve, {"a.qx", "b.qx"}},
        {{"-", "--", "-p", "-h"}, Action::Solve, {"-", "-p", "-h"}},
        {{"-p", "1 2/0 3", "a.qx", "--position=1 0/2 3", "-p3 1/2 0", "--position", "0 1/2 3"},
         Action::Solve,
         {"-p 1 2/0 3", "a.qx", "-p 1 0/2 3", "-p 3 1/2 0", "-p 0 1/2 3"}},
        {{"-p", "-1 2"}, Action::Solve, {"-p -1 2"}}, // a value is taken as it stands
        {{"--check", "a.qx", "5", "6"}, Action::Check, {"a.qx"}, {"5", "6"}},
        {{"a.qx", "RDLU", "--check", "L"}, Action::Check, {"a.qx"}, {"RDLU", "L"}},
        {{"--check", "5", "-p", "1 2/0 3", "6"}, Action::Check, {"-p 1 2/0 3"}, {"5", "6"}},
        {{"--check", "a.qx"}, Action::Check, {"a.qx"}, {}},
        {{"--new", "4x4", "a.qx"}, Action::New, {}},
        {{"-h", "--bad"}, Action::Help, {}},
        {{"a.qx", "--help", "--check"}, Action::Help, {}},
        {{"--version", "--new"}, Action::Version, {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = ReadCommandLine(c.args);
        const std::string name = ::testing::PrintToString(c.args);
        EXPECT_EQ(line.Wanted, c.action) << name << ": " << line.Option;
        std::vector<std::string> inputs;
        for (const CommandLine::Input& input : line.Inputs) {
            // Every spelling of a typed position, short or long, apart or joined, comes out in
            // this one form; without the prefix it could pass for a file name.
            inputs.push_back(input.Typed ? "-p " + input.Text : input.Text);
        }
        EXPECT_EQ(inputs, c.inputs) << name;
        // Compared for every case, so a list without --check must leave the moves empty.
        EXPECT_EQ(line.Moves, c.moves) << name;
    }
}

TEST(CommandLine, OptionsOfTheOutputAndOfNewPositions) {
    const std::vector<std::string> args{"--text", "--moves=dirs", "--show=all", "--json", "a"};
    const CommandLine line = ReadCommandLine(args);
    EXPECT_EQ(line.Wanted, Action::Solve);
    EXPECT_TRUE(line.AsText);
    EXPECT_EQ(line.Notation, MoveNotation::Directions);
    EXPECT_EQ(line.Show, Showing::EveryMove);
    EXPECT_TRUE(line.Json);

    // --moves needs a value and takes the next word, but a bare --show does not: "a" is no value
    // of it, and Show is Start. A value for --show comes after "=".
    const std::vector<std::string> plain{"--moves", "tiles", "--show", "a"};
    const CommandLine other = ReadCommandLine(plain);
    EXPECT_EQ(other.Notation, MoveNotation::Tiles);
    EXPECT_EQ(other.Show, Showing::Start);
    EXPECT_FALSE(other.AsText);
    EXPECT_FALSE(other.Json);

    struct Size {
        std::string text;
        int cols;
        int rows;
    };
    // The sign between the numbers may be x, X or ×, and the last is more than one byte in UTF-8,
    // so a reader that skips a single byte would fail here.
    for (const Size& size : {Size{"4x4", 4, 4}, Size{"10X1", 10, 1}, Size{"3×5", 3, 5}}) {
        // The seed is 2^64 - 1, the largest number 64 bits hold. The "-" is the new file's name,
        // since --show before it takes no separate word.
        const std::vector<std::string> newArgs{
            "--new",  size.text,      "--seed", "18446744073709551615",
            "--text", "--distance=7", "--show", "-"};
        const CommandLine made = ReadCommandLine(newArgs);
        EXPECT_EQ(made.Wanted, Action::New) << size.text;
        EXPECT_EQ(made.NewCols, size.cols) << size.text;
        EXPECT_EQ(made.NewRows, size.rows) << size.text;
        EXPECT_EQ(made.Seed, 18446744073709551615ULL);
        EXPECT_EQ(made.Distance, 7);
        EXPECT_TRUE(made.AsText);
        EXPECT_EQ(made.NewFile, "-");
    }
}

// What is not understood, and which option or value is at fault.
TEST(CommandLine, WhatIsNotUnderstood) {
    struct Case {
        std::vector<std::string> args;
        Fault fault;
        std::string option;
        // A value or other left out of a case is still compared, as empty.
        std::string value = {};
        std::string other = {};
    };
    // --fast stands before --help, so it is told and help is not given. -p is named as typed when
    // its value is missing, but as --position when it clashes with --new. A width of 10 is good
    // above, while 0 and 11 are refused here. The seed 18446744073709551616 is 2^64, one too many,
    // and must be refused, not wrapped to 0.
    const std::vector<Case> cases = {
        {{}, Fault::NoFile, ""},
        {{"--text"}, Fault::NoFile, ""},
        {{"--fast", "--help"}, Fault::UnknownOption, "--fast"},
        {{"-x"}, Fault::UnknownOption, "-x"},
        {{"--jsonl", "a"}, Fault::UnknownOption, "--jsonl"},
        {{"a", "-p"}, Fault::MissingValue, "-p"},
        {{"a", "--moves"}, Fault::MissingValue, "--moves"},
        {{"--new"}, Fault::MissingValue, "--new"},
        {{"--moves=letters", "a"}, Fault::BadValue, "--moves", "letters"},
        {{"--show=some", "a"}, Fault::BadValue, "--show", "some"},
        {{"--json=yes", "a"}, Fault::BadValue, "--json", "yes"},
        {{"--new", "11x4", "a"}, Fault::BadValue, "--new", "11x4"},
        {{"--new", "0x4", "a"}, Fault::BadValue, "--new", "0x4"},
        {{"--new", "4x", "a"}, Fault::BadValue, "--new", "4x"},
        {{"--new", "4 x 4", "a"}, Fault::BadValue, "--new", "4 x 4"},
        {{"--new", "4x4", "--seed", "-1", "a"}, Fault::BadValue, "--seed", "-1"},
        {{"--new", "4x4", "--seed", "18446744073709551616", "a"},
         Fault::BadValue,
         "--seed",
         "18446744073709551616"},
        {{"--new", "4x4", "--distance", "+3", "a"}, Fault::BadValue, "--distance", "+3"},
        {{"--new", "4x4"}, Fault::NoNewFile, "--new"},
        {{"--new", "4x4", "a", "b"}, Fault::NewFiles, "--new", "b"},
        {{"--new", "4x4", "--json", "a"}, Fault::NotTogether, "--json", "", "--new"},
        {{"--new", "4x4", "-p", "1 0", "a"}, Fault::NotTogether, "--position", "", "--new"},
        {{"--new", "4x4", "--check", "a"}, Fault::NotTogether, "--check", "", "--new"},
        {{"--new", "4x4", "--moves=dirs", "a"}, Fault::NotTogether, "--moves", "", "--new"},
        {{"--seed", "3", "a"}, Fault::OnlyWith, "--seed", "", "--new"},
        {{"--distance", "3", "a"}, Fault::OnlyWith, "--distance", "", "--new"},
        {{"--check"}, Fault::NoPosition, "--check"},
        {{"--check", "-p", "1 0", "-p", "0 1", "L"}, Fault::OnePosition, "--check"},
    };
    for (const Case& c : cases) {
        const CommandLine line = ReadCommandLine(c.args);
        const std::string name = ::testing::PrintToString(c.args);
        EXPECT_EQ(line.Wanted, Action::Usage) << name;
        EXPECT_EQ(line.Problem, c.fault) << name;
        EXPECT_EQ(line.Option, c.option) << name;
        EXPECT_EQ(line.Value, c.value) << name;
        EXPECT_EQ(line.Other, c.other) << name;
    }
}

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
    // A missing or empty value is BadThreads too, with Value empty, where --moves or -p would give
    // MissingValue. "07" is decimal 7. The long row of nines does not fit in 64 bits and must be
    // refused like MaxThreads + 1.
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
        // A case with a thread count or a file is a good line. Both must be looked at: the case
        // with "--" has files but no count. A bad case has neither.
        const bool good = c.threads || !c.files.empty();
        std::string name;
        for (const std::string& arg : c.args) {
            name += " " + arg;
        }
        if (good) {
            EXPECT_EQ(line.Wanted, CommandLine::Action::Solve) << name;
            // An empty optional keeps "not given" apart from a number: a.qx alone must leave
            // Threads unset.
            EXPECT_EQ(line.Threads, c.threads) << name;
            std::vector<std::string> files;
            for (const CommandLine::Input& input : line.Inputs) {
                files.push_back(input.Text);
            }
            EXPECT_EQ(files, c.files) << name;
        } else {
            EXPECT_EQ(line.Wanted, CommandLine::Action::Usage) << name;
            EXPECT_EQ(line.Problem, CommandLine::Fault::BadThreads) << name;
            EXPECT_EQ(line.Value, c.given) << name;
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
    // A wrong value is quoted in the message; a missing one leaves that part out. In the last case
    // the escape byte, 0x1b or octal 33, must come out as the four characters \033, so that the
    // message cannot send a control sequence to the terminal.
    for (const Case& c :
         {Case{{"--threads", "0", "none.qx"}, wanted + ", а не «0»" + more},
          Case{{"none.qx", "--threads"}, wanted + more},
          Case{{"--threads=\x1b[2J", "none.qx"}, wanted + ", а не «\\033[2J»" + more}}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunSolveCommand(c.args, out, err, {}), 64) << c.args.front();
        EXPECT_EQ(out.str(), "");
        // The whole text is compared, so a further complaint, such as one about none.qx, would
        // fail the test.
        EXPECT_EQ(err.str(), c.err);
    }
}

} // namespace
} // namespace qx::solver
