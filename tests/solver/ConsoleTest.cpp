#include "command/Console.h"

#include "TerminalScreen.h"

#include <gtest/gtest.h>
#include <sstream>

namespace qx::solver {
namespace {

using namespace std::chrono_literals;
using test::ScreenLines;
using Lines = std::vector<std::string>;

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

std::size_t Characters(const std::string& line) {
    std::size_t count = 0;
    for (const char byte : line) {
        count += (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U ? 1 : 0;
    }
    return count;
}

// Standard output and standard error on one screen, as on a terminal, with a clock that moves
// only when told to.
class ConsoleOnATerminal : public ::testing::Test {
protected:
    ConsoleSettings Settings(bool terminal = true, int columns = 80) {
        ConsoleSettings settings;
        settings.Terminal = terminal;
        settings.Columns = columns;
        settings.Delay = 1s;
        settings.Now = [this] { return FNow; };
        return settings;
    }

    void Wait(std::chrono::steady_clock::duration time) { FNow += time; }
    std::string Written() const { return FScreen.str(); }
    Lines Screen() const { return ScreenLines(FScreen.str()); }

    std::ostringstream FScreen;

private:
    std::chrono::steady_clock::time_point FNow{100s};
};

TEST_F(ConsoleOnATerminal, ALongSearchShowsItsLineUntilTheResult) {
    Console console(FScreen, FScreen, Settings());
    console.BeginFile("a.qx");
    Wait(500ms);
    console.Searching({30, 1000, {}});
    EXPECT_EQ(Written(), "") << "not within the first second";

    Wait(700ms);
    console.Searching({31, 2000, {}});
    EXPECT_EQ(Written(), "\rqx-solve: a.qx: поиск, ходов не меньше 31, 1 с");
    console.Searching({31, 3000, {}});
    EXPECT_EQ(Occurrences(Written(), "\r"), 1U) << "nothing new to show, nothing written";

    Wait(64s);
    console.Searching({40, 9000, {}});
    EXPECT_EQ(Screen(), Lines{"qx-solve: a.qx: поиск, ходов не меньше 40, 1 мин 05 с"});
    console.Searching({0, 9500, {}});
    EXPECT_EQ(Screen(), Lines{"qx-solve: a.qx: поиск, 1 мин 05 с"}) << "no bound known";

    console.EndFile();
    console.Searching({41, 10000, {}});
    EXPECT_TRUE(console.Result("a.qx: 2 хода\n3 4\n"));
    EXPECT_EQ(Screen(), (Lines{"a.qx: 2 хода", "3 4"}));
}

TEST_F(ConsoleOnATerminal, AMessageClearsTheLineWhichThenComesBack) {
    Console console(FScreen, FScreen, Settings());
    console.BeginFile("a.qx");
    Wait(2s);
    console.Searching({50, 1, {}});
    console.Message("таблица не годится");
    EXPECT_EQ(Screen(), Lines{"qx-solve: таблица не годится"});
    Wait(1s);
    console.Searching({52, 2, {}});
    EXPECT_EQ(Screen(), (Lines{"qx-solve: таблица не годится",
                               "qx-solve: a.qx: поиск, ходов не меньше 52, 3 с"}));
    EXPECT_TRUE(console.Result("a.qx: 0 ходов\n"));
    EXPECT_EQ(Screen(), (Lines{"qx-solve: таблица не годится", "a.qx: 0 ходов"}))
        << "a result clears the line too";
}

TableWork Building(int cols, int rows, TableSet::Kind set, double share, bool over = false) {
    return {Shape(cols, rows), set, TableWork::Doing::Building, share, over};
}

TableWork Waiting(int cols, int rows, bool over = false) {
    return {Shape(cols, rows), TableSet::Kind::Only, TableWork::Doing::Waiting, 0, over};
}

// Each build and each wait has a line of its own, which says which tables it is for and goes
// when it is over: the quick set of 4×4 ends, then its full set is built after the answer. The
// builders report from several threads: a share below one shown is dropped.
TEST_F(ConsoleOnATerminal, EachBuildAndWaitHasItsOwnLineWhichGoesWhenItEnds) {
    Console console(FScreen, FScreen, Settings());
    console.BeginFile("a.qx");
    console.Tables(Building(4, 4, TableSet::Kind::Quick, 0.0));
    Wait(1500ms);
    console.Tables(Building(4, 4, TableSet::Kind::Quick, 0.301));
    EXPECT_EQ(Screen(), Lines{"qx-solve: построение быстрых таблиц для доски 4×4: 30 %, 1 с"});
    Wait(1s);
    console.Tables(Building(4, 4, TableSet::Kind::Quick, 0.2));
    EXPECT_EQ(Occurrences(Written(), "20 %"), 0U);
    console.Tables(Building(4, 4, TableSet::Kind::Quick, 0.999999999));
    EXPECT_EQ(Screen(), Lines{"qx-solve: построение быстрых таблиц для доски 4×4: 100 %, 2 с"})
        << "a sum of shares a hair below 1 is the end";
    console.Tables(Building(4, 4, TableSet::Kind::Quick, 1.0, true));
    EXPECT_EQ(Screen(), Lines{}) << "the build is over";
    console.EndFile();
    EXPECT_TRUE(console.Result("a.qx: 40 ходов\n1 2\n"));

    console.Tables(Building(4, 4, TableSet::Kind::Full, 0.0));
    Wait(22s);
    console.Tables(Building(4, 4, TableSet::Kind::Full, 0.37));
    EXPECT_EQ(Screen(), (Lines{"a.qx: 40 ходов", "1 2",
                               "qx-solve: построение полных таблиц для доски 4×4: 37 %, 22 с"}));
    console.Tables(Building(4, 4, TableSet::Kind::Full, 1.0, true));
    EXPECT_EQ(Screen(), (Lines{"a.qx: 40 ходов", "1 2"}));

    console.Tables(Waiting(3, 3));
    Wait(1s);
    console.Tables(Waiting(3, 3));
    EXPECT_EQ(Screen().back(), "qx-solve: ожидание таблиц для доски 3×3 от другого запуска: 1 с");
    Wait(1s);
    console.Tables(Waiting(3, 3));
    EXPECT_EQ(Screen().back(), "qx-solve: ожидание таблиц для доски 3×3 от другого запуска: 2 с");
    console.Tables(Waiting(3, 3, true));
    console.Tables(Building(3, 2, TableSet::Kind::Only, 0.0));
    Wait(1s);
    console.Tables(Building(3, 2, TableSet::Kind::Only, 0.5));
    EXPECT_EQ(Screen().back(), "qx-solve: построение таблиц для досок 3×2 и 2×3: 50 %, 1 с");
    console.Tables(Building(3, 2, TableSet::Kind::Only, 1.0, true));
    EXPECT_EQ(Screen(), (Lines{"a.qx: 40 ходов", "1 2"}));
}

TableWork WaitingWithShare(int cols, int rows, double share) {
    TableWork work = Waiting(cols, rows);
    work.Share = share;
    work.ShareKnown = true;
    return work;
}

// A wait for a build that publishes its share shows it, and its own time: the share read now
// and then stays on the line between the readings, and never goes back.
TEST_F(ConsoleOnATerminal, AWaitShowsTheShareOfTheBuildItWaitsFor) {
    Console console(FScreen, FScreen, Settings());
    console.Tables(WaitingWithShare(4, 4, 0.2));
    Wait(1s);
    console.Tables(WaitingWithShare(4, 4, 0.375));
    EXPECT_EQ(Screen(), Lines{"qx-solve: ожидание таблиц для доски 4×4 от другого запуска: 37 %, "
                              "1 с"});
    Wait(1s);
    console.Tables(Waiting(4, 4));
    EXPECT_EQ(Screen(), Lines{"qx-solve: ожидание таблиц для доски 4×4 от другого запуска: 37 %, "
                              "2 с"})
        << "no share read this time";
    Wait(1s);
    console.Tables(WaitingWithShare(4, 4, 0.3));
    EXPECT_EQ(Screen(), Lines{"qx-solve: ожидание таблиц для доски 4×4 от другого запуска: 37 %, "
                              "3 с"});
    console.Tables(Waiting(4, 4, true));
    EXPECT_EQ(Screen(), Lines{});
}

// A note is for a person at the screen: on a terminal a line of its own, like a message;
// nothing at all when standard error is no terminal.
TEST_F(ConsoleOnATerminal, ANoteGoesToATerminalAlone) {
    for (const bool terminal : {true, false}) {
        FScreen.str("");
        Console console(FScreen, FScreen, Settings(terminal));
        console.Note("таблицы строятся в фоне");
        EXPECT_EQ(Written(), terminal ? "qx-solve: таблицы строятся в фоне\n" : "") << terminal;
    }
}

TEST_F(ConsoleOnATerminal, AQuickBuildShowsNothing) {
    Console console(FScreen, FScreen, Settings());
    console.Tables(Building(2, 3, TableSet::Kind::Only, 0.0));
    Wait(400ms);
    console.Tables(Building(2, 3, TableSet::Kind::Only, 0.5));
    Wait(400ms);
    console.Tables(Building(2, 3, TableSet::Kind::Only, 1.0, true));
    EXPECT_EQ(Written(), "");
}

// The time of a search counts from when its tables are there; a short answer shows the stage
// it is at, not the bound of the search inside it, which bounds only a part of the answer.
TEST_F(ConsoleOnATerminal, ASearchCountsItsOwnTimeAndAShortAnswerItsStage) {
    Console console(FScreen, FScreen, Settings());
    console.BeginFile("a.qx");
    console.Tables(Building(4, 4, TableSet::Kind::Full, 0.0));
    Wait(19s);
    console.Tables(Building(4, 4, TableSet::Kind::Full, 1.0, true));
    console.Searching({48, 10, {}});
    EXPECT_EQ(Screen(), Lines{}) << "the search has only begun";
    Wait(2s);
    console.Searching({48, 20, {}});
    EXPECT_EQ(Screen(), Lines{"qx-solve: a.qx: поиск, ходов не меньше 48, 2 с"});
    Wait(1s);
    console.Searching({55, 30, AnswerStage::InStages});
    EXPECT_EQ(Screen(), Lines{"qx-solve: a.qx: решение по частям, 3 с"});
}

// Seconds after the minutes always take two digits.
TEST_F(ConsoleOnATerminal, TimeInMinutesAndSeconds) {
    const std::vector<std::pair<std::chrono::seconds, std::string>> cases = {
        {1s, "1 с"},         {9s, "9 с"},         {59s, "59 с"},         {60s, "1 мин 00 с"},
        {69s, "1 мин 09 с"}, {70s, "1 мин 10 с"}, {609s, "10 мин 09 с"}, {3601s, "60 мин 01 с"},
    };
    for (const auto& [time, text] : cases) {
        FScreen.str("");
        Console console(FScreen, FScreen, Settings());
        console.BeginFile("a.qx");
        Wait(time);
        console.Searching({0, 1, {}});
        EXPECT_EQ(Screen(), Lines{"qx-solve: a.qx: поиск, " + text}) << text;
    }
}

TEST_F(ConsoleOnATerminal, NothingOfItWhenErrorsDoNotGoToATerminal) {
    Console console(FScreen, FScreen, Settings(false));
    console.BeginFile("a.qx");
    Wait(5s);
    console.Tables(Building(4, 4, TableSet::Kind::Full, 0.5));
    console.Searching({40, 1, {}});
    console.Tables(Building(4, 4, TableSet::Kind::Full, 1.0, true));
    console.EndFile();
    EXPECT_EQ(Written(), "");
    EXPECT_TRUE(console.Result("a.qx: 1 ход\n15\n"));
    console.Message("a.qx: note");
    EXPECT_EQ(Written(), "a.qx: 1 ход\n15\nqx-solve: a.qx: note\n");
}

// The line never wraps, or the carriage return would not reach its start. The progress is what
// it is for: a long name loses its beginning, then the line its "qx-solve: " when too little of
// the name would be left; only a terminal too narrow for the progress itself cuts that.
TEST_F(ConsoleOnATerminal, TheLineFitsTheTerminal) {
    const std::string name = "/очень/длинный/путь/к/папке/с/играми/партия-номер-7.qx";
    struct Case {
        int columns;
        std::string file; // empty: a build's line
        std::string line;
    };
    const std::vector<Case> cases = {
        {100, name, "qx-solve: " + name + ": поиск, ходов не меньше 44, 3 с"},
        {60, name, "qx-solve: …артия-номер-7.qx: поиск, ходов не меньше 44, 3 с"},
        {40, name, "…р-7.qx: поиск, ходов не меньше 44, 3 с"},
        {30, name, "поиск, ходов не меньше 44, 3"},
        {80, {}, "qx-solve: построение полных таблиц для доски 4×4: 37 %, 3 с"},
        {40, {}, "qx-solve: …лиц для доски 4×4: 37 %, 3 с"},
        {12, {}, "37 %, 3 с"},
    };
    for (const Case& c : cases) {
        FScreen.str("");
        Console console(FScreen, FScreen, Settings(true, c.columns));
        if (c.file.empty()) {
            console.Tables(Building(4, 4, TableSet::Kind::Full, 0.0));
            Wait(3s);
            console.Tables(Building(4, 4, TableSet::Kind::Full, 0.37));
        } else {
            console.BeginFile(c.file);
            Wait(3s);
            console.Searching({44, 1, {}});
        }
        EXPECT_EQ(Screen(), Lines{c.line}) << c.columns;
        EXPECT_LE(Characters(Screen().front()), static_cast<std::size_t>(c.columns - 1));
    }
}

// A name may hold bytes that a terminal takes for commands: the line shows them escaped.
TEST_F(ConsoleOnATerminal, ANameIsShownEscaped) {
    Console console(FScreen, FScreen, Settings());
    console.BeginFile("nosuch\x1b[2J\n.qx");
    Wait(2s);
    console.Searching({0, 1, {}});
    EXPECT_EQ(Written(), "\rqx-solve: nosuch\\033[2J\\n.qx: поиск, 2 с");
}

// On a signal the line goes, and so does the "^C" the terminal echoed after it.
TEST_F(ConsoleOnATerminal, AnInterruptionClearsTheLineAndTheEcho) {
    Console console(FScreen, FScreen, Settings());
    console.Tables(Building(4, 4, TableSet::Kind::Full, 0.0));
    Wait(2s);
    console.Tables(Building(4, 4, TableSet::Kind::Full, 0.55));
    FScreen << "^C";
    EXPECT_EQ(Screen(), Lines{"qx-solve: построение полных таблиц для доски 4×4: 55 %, 2 с^C"});
    console.Interrupted();
    EXPECT_EQ(Screen(), Lines{});
    FScreen.str("");
    FScreen << "^C";
    console.Interrupted();
    EXPECT_EQ(Screen(), Lines{}) << "no line: the echo alone";
    // The workers may report once more before the program ends, and the work that the signal
    // stops may say that it stopped: nothing comes back.
    FScreen.str("");
    Wait(2s);
    console.Tables(Building(4, 4, TableSet::Kind::Full, 0.6));
    console.BeginFile("a.qx");
    Wait(2s);
    console.Searching({44, 1, {}});
    console.Message("a.qx: внутренняя ошибка: the work was asked to stop");
    EXPECT_EQ(Written(), "");
}

// Off a terminal too, nothing is written once the program ends on a signal.
TEST_F(ConsoleOnATerminal, NothingAfterAnInterruptionOffATerminal) {
    Console console(FScreen, FScreen, Settings(false));
    console.Interrupted();
    console.Message("не удалось построить таблицы на будущее: the work was asked to stop");
    EXPECT_EQ(Written(), "");
}

} // namespace
} // namespace qx::solver
