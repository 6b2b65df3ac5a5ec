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

// Every builder reports its end, and a share worked out before another's end may arrive after
// it: the line still ends once, at 100 %.
TEST_F(ConsoleOnATerminal, ABuildEndsWithOneFinalLine) {
    Console console(FScreen, FScreen, Settings());
    console.Building(4, 4, 0.0);
    Wait(1500ms);
    console.Building(4, 4, 0.301);
    EXPECT_EQ(Screen(), Lines{"qx-solve: построение таблиц для доски 4×4: 30 %"});
    console.Building(4, 4, 0.2);
    Wait(1s);
    console.Building(4, 4, 1.0);
    console.Building(4, 4, 0.999);
    console.Building(4, 4, 1.0);
    EXPECT_EQ(Occurrences(Written(), "100 %"), 1U) << Written();
    EXPECT_EQ(Occurrences(Written(), "20 %"), 0U);
    EXPECT_TRUE(console.Result("b.qx: 0 ходов\n\n"));
    EXPECT_EQ(Screen(),
              (Lines{"qx-solve: построение таблиц для доски 4×4: 100 %", "b.qx: 0 ходов", ""}));

    console.Building(3, 3, 0.0);
    Wait(1s);
    console.Building(3, 3, 0.999999999);
    EXPECT_EQ(Screen().back(), "qx-solve: построение таблиц для доски 3×3: 100 %")
        << "a sum of shares a hair below 1 is the end";
}

TEST_F(ConsoleOnATerminal, AQuickBuildShowsNothing) {
    Console console(FScreen, FScreen, Settings());
    console.Building(2, 3, 0.0);
    Wait(400ms);
    console.Building(2, 3, 0.5);
    Wait(400ms);
    console.Building(2, 3, 1.0);
    EXPECT_EQ(Written(), "");
}

TEST_F(ConsoleOnATerminal, NothingOfItWhenErrorsDoNotGoToATerminal) {
    Console console(FScreen, FScreen, Settings(false));
    console.BeginFile("a.qx");
    Wait(5s);
    console.Building(4, 4, 0.5);
    console.Searching({40, 1, {}});
    console.Building(4, 4, 1.0);
    console.EndFile();
    EXPECT_EQ(Written(), "");
    EXPECT_TRUE(console.Result("a.qx: 1 ход\n15\n"));
    console.Message("a.qx: note");
    EXPECT_EQ(Written(), "a.qx: 1 ход\n15\nqx-solve: a.qx: note\n");
}

// The line never wraps, or the carriage return would not reach its start: a long name loses
// its beginning, and a narrow terminal cuts the line.
TEST_F(ConsoleOnATerminal, TheLineFitsTheTerminal) {
    const std::string name = "/очень/длинный/путь/к/папке/с/играми/партия-номер-7.qx";
    {
        Console console(FScreen, FScreen, Settings(true, 60));
        console.BeginFile(name);
        Wait(3s);
        console.Searching({44, 1, {}});
        const Lines screen = Screen();
        ASSERT_EQ(screen.size(), 1U);
        EXPECT_EQ(screen[0], "qx-solve: …артия-номер-7.qx: поиск, ходов не меньше 44, 3 с");
        EXPECT_EQ(Characters(screen[0]), 59U);
    }
    FScreen.str("");
    Console narrow(FScreen, FScreen, Settings(true, 20));
    narrow.Building(4, 4, 0.0);
    Wait(2s);
    narrow.Building(4, 4, 0.5);
    EXPECT_EQ(Screen(), Lines{"qx-solve: построени"});
}

} // namespace
} // namespace qx::solver
