// The Win32 main window: its frame, its menu, its board on the screen and the presses on it.
#include "MainWindow.h"

#include "CellPainter.h"
#include "QxApplication.h"
#include "Resources.h"
#include "WideText.h"
#include "WinTestSupport.h"
#include "support/SavedGameBytes.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

namespace qx::win {
namespace {

using test::CellsOf;
using test::Command;
using test::CounterCaption;
using test::LayGoalWithEmptyAt;
using test::MenuCaption;
using test::Press;
using test::PrintedClient;

using MainWindowTest = test::WindowTest;

// What the client area of the window on the screen shows, as the screen holds it.
test::Picture OnScreen(HWND window) {
    const SIZE size = test::ClientSize(window);
    const HDC screen = GetDC(window);
    const HDC canvas = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    const HGDIOBJ former = SelectObject(canvas, bitmap);
    BitBlt(canvas, 0, 0, size.cx, size.cy, screen, 0, 0, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            pixels.push_back(GetPixel(canvas, x, y));
        }
    }
    SelectObject(canvas, former);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    ReleaseDC(window, screen);
    return test::Picture(size.cx, size.cy, std::move(pixels));
}

// Lets the window handle what the system has queued for it (showing it, painting it).
void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

TEST_F(MainWindowTest, IsAFixedWindowAtItsPlaceWithA200By200Board) {
    RECT frame{};
    GetWindowRect(window.Handle(), &frame);
    EXPECT_EQ(frame.left, 198);
    EXPECT_EQ(frame.top, 117);
    const SIZE client = test::ClientSize(window.Handle());
    EXPECT_EQ(client.cx, 200);
    EXPECT_EQ(client.cy, 200);
    POINT corner{0, 0};
    ClientToScreen(window.Handle(), &corner);
    EXPECT_GT(corner.y - frame.top, GetSystemMetrics(SM_CYCAPTION)) << "the menu bar is above";

    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window.Handle(), GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME),
              static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(test::ClientSize(window.Handle()).cx, 200);
    EXPECT_EQ(WindowText(window.Handle()), L"Сдвигуны");
    EXPECT_EQ(std::wstring(QxApplication::Title), L"qx");

    // The window's icon is the application's, in the sizes the frame and the task bar take.
    const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(window.Handle(), GCLP_HICON));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP picture{};
    GetObjectW(info.hbmColor, sizeof picture, &picture);
    EXPECT_EQ(picture.bmWidth, GetSystemMetrics(SM_CXICON));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_NE(GetClassLongPtrW(window.Handle(), GCLP_HICONSM), 0U);
}

TEST_F(MainWindowTest, MenuHasItsCaptionsShortcutsAndCounter) {
    const HMENU bar = GetMenu(window.Handle());
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(MenuCaption(bar, 0), L"&Игра");
    EXPECT_EQ(MenuCaption(bar, 1), L"&Помощь");
    EXPECT_EQ(MenuCaption(bar, 2), L"&0");
    EXPECT_EQ(GetSubMenu(bar, 2), nullptr);
    EXPECT_EQ(GetMenuItemID(bar, 2), static_cast<UINT>(ID_CounterMenuID));

    struct Item {
        const wchar_t* caption; // nullptr: separator
        int id;
    };
    const std::vector<std::pair<HMENU, std::vector<Item>>> menus{
        {GetSubMenu(bar, 0),
         {{L"&Новая\tCtrl+N", ID_NewGameMenuID},
          {L"&Сохранить\tCtrl+S", ID_OnSaveGameMenuID},
          {L"&Загрузить\tCtrl+L", ID_OnLoadGameMenuID},
          {L"&Рейтинги\tCtrl+R", ID_RatingsMenuID},
          {nullptr, 0},
          {L"Вы&ход", ID_ExitMenuID}}},
        {GetSubMenu(bar, 1),
         {{L"Помощь", ID_HelpMenuID}, {nullptr, 0}, {L"О программе", ID_AboutMenuID}}},
    };
    for (const auto& [menu, items] : menus) {
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto position = static_cast<int>(i);
            if (items[i].caption == nullptr) {
                EXPECT_NE(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR,
                          0U)
                    << i;
                continue;
            }
            EXPECT_EQ(MenuCaption(menu, position), items[i].caption);
            EXPECT_EQ(GetMenuItemID(menu, position), static_cast<UINT>(items[i].id));
        }
    }

    // The shortcuts beside the items are the keys of the accelerator table.
    const HACCEL table =
        LoadAcceleratorsW(QxApplication::Instance(), MAKEINTRESOURCEW(IDR_Accelerators));
    ASSERT_NE(table, nullptr);
    std::vector<ACCEL> keys(static_cast<std::size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
    CopyAcceleratorTableW(table, keys.data(), static_cast<int>(keys.size()));
    struct Key {
        WORD key;
        int id;
    };
    const std::vector<Key> expected{{'N', ID_NewGameMenuID},
                                    {'S', ID_OnSaveGameMenuID},
                                    {'L', ID_OnLoadGameMenuID},
                                    {'R', ID_RatingsMenuID}};
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].fVirt & ~FNOINVERT, FVIRTKEY | FCONTROL) << i;
        EXPECT_EQ(keys[i].key, expected[i].key) << i;
        EXPECT_EQ(keys[i].cmd, expected[i].id) << i;
    }
}

// The menu bar gives the counter its first digit as accelerator, as it does every item whose
// caption names none; the counter does nothing.
TEST_F(MainWindowTest, CounterFollowsTheMovesWithItsFirstDigitAsAccelerator) {
    struct Caption {
        int moves;
        const wchar_t* text;
    };
    for (const Caption c : {Caption{0, L"&0"}, Caption{127, L"&127"}, Caption{-35, L"-&35"},
                            Caption{INT_MIN, L"-&2147483648"}}) {
        window.SetMoves(c.moves);
        EXPECT_EQ(MenuCaption(GetMenu(window.Handle()), 2), c.text);
    }

    window.SetMoves(127);
    const std::vector<int> before = CellsOf(window);
    Command(window, ID_CounterMenuID);
    EXPECT_EQ(window.Moves(), 127);
    EXPECT_EQ(CellsOf(window), before);
    EXPECT_TRUE(modal.shown.empty());

    LayGoalWithEmptyAt(window, 1, 1);
    window.SetMoves(0);
    Press(window, 75, 25);
    Press(window, 25, 25);
    EXPECT_EQ(CounterCaption(window), L"2");
    Command(window, ID_NewGameMenuID);
    EXPECT_EQ(window.Moves(), 0);
    EXPECT_EQ(CounterCaption(window), L"0");
    EXPECT_FALSE(window.IsSolved());
}

TEST_F(MainWindowTest, PaintsEveryCellInItsColours) {
    const test::Picture image = PrintedClient(window.Handle());
    ASSERT_EQ(image.Width(), 200);
    ASSERT_EQ(image.Height(), 200);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const int left = col * 50;
            const int top = row * 50;
            const auto at = [&](int x, int y) { return image.At(left + x, top + y); };
            SCOPED_TRACE(testing::Message() << "cell " << row << "," << col);
            if (window.GameBoard().Cell(row, col) == 0) {
                for (int y = 0; y < 50; ++y) {
                    for (int x = 0; x < 50; ++x) {
                        ASSERT_EQ(at(x, y), clPurple) << x << "," << y;
                    }
                }
                continue;
            }
            // Two black rings, then teal inside them.
            for (int i = 0; i < 50; ++i) {
                for (const POINT ring : {POINT{i, 0}, POINT{i, 1}, POINT{i, 48}, POINT{i, 49},
                                         POINT{0, i}, POINT{1, i}, POINT{48, i}, POINT{49, i}}) {
                    ASSERT_EQ(at(ring.x, ring.y), clBlack) << ring.x << "," << ring.y;
                }
            }
            for (const POINT inside : {POINT{2, 2}, POINT{47, 2}, POINT{2, 47}, POINT{47, 47}}) {
                EXPECT_EQ(at(inside.x, inside.y), clTeal);
            }
            // The number: white, its ink centred on the tile both ways, to a pixel and a half
            // (one- and two-digit numbers alike: every tile 1 to 15 is on the board).
            int minX = 50;
            int maxX = -1;
            int minY = 50;
            int maxY = -1;
            for (int y = 2; y < 48; ++y) {
                for (int x = 2; x < 48; ++x) {
                    if (at(x, y) == clWhite) {
                        minX = std::min(minX, x);
                        maxX = std::max(maxX, x);
                        minY = std::min(minY, y);
                        maxY = std::max(maxY, y);
                    }
                }
            }
            ASSERT_LE(minX, maxX) << "no white number";
            EXPECT_NEAR(minX + maxX, 49, 3) << "columns " << minX << " to " << maxX;
            EXPECT_NEAR(minY + maxY, 49, 3) << "rows " << minY << " to " << maxY;
            // Bold digits of 27 pixels stand at least 18 pixels high.
            EXPECT_GE(maxY - minY + 1, 18);
        }
    }
}

TEST_F(MainWindowTest, NarrowerBoardLeavesTheBackgroundStrip) {
    window.SetCols(3);
    const test::Picture image = PrintedClient(window.Handle());
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    for (int y = 0; y < 200; y += 7) {
        for (int x = 150; x < 200; ++x) {
            ASSERT_EQ(image.At(x, y), background) << x << "," << y;
        }
        EXPECT_NE(image.At(149, y), background);
    }

    // A press on the strip does nothing, even beside an empty cell in the last column.
    LayGoalWithEmptyAt(window, 2, 1);
    const std::vector<int> before = CellsOf(window);
    Press(window, 160, 75);
    EXPECT_EQ(CellsOf(window), before);
    EXPECT_EQ(window.Moves(), 0);
}

struct PressCase {
    const char* name;
    UINT message;
    POINT at;
    bool moves;

    friend void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }
};

class MainWindowPress : public MainWindowTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(MainWindowPress, OnlyALeftPressOnANeighbourMoves) {
    const PressCase& c = GetParam();
    LayGoalWithEmptyAt(window, 1, 1); // the empty cell at row 1, column 1
    const std::vector<int> before = CellsOf(window);
    const int pressedCol = c.at.x / 50;
    const int pressedRow = c.at.y / 50;
    const int tile = window.GameBoard().Cell(pressedRow, pressedCol);

    Press(window, c.at.x, c.at.y, c.message);

    if (c.moves) {
        EXPECT_EQ(window.GameBoard().Cell(1, 1), tile);
        EXPECT_EQ(window.GameBoard().Cell(pressedRow, pressedCol), 0);
        EXPECT_EQ(window.Moves(), 1);
        EXPECT_EQ(CounterCaption(window), L"1");
        EXPECT_EQ(PrintedClient(window.Handle()).At(c.at.x, c.at.y), clPurple);
    } else {
        EXPECT_EQ(CellsOf(window), before);
        EXPECT_EQ(window.Moves(), 0);
        EXPECT_EQ(CounterCaption(window), L"0");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MainWindowPress,
    ::testing::Values(PressCase{"Above", WM_LBUTTONDOWN, {75, 25}, true},
                      PressCase{"Below", WM_LBUTTONDOWN, {60, 140}, true},
                      PressCase{"Left", WM_LBUTTONDOWN, {0, 99}, true},
                      PressCase{"Right", WM_LBUTTONDOWN, {149, 50}, true},
                      PressCase{"RightButton", WM_RBUTTONDOWN, {75, 25}, false},
                      PressCase{"MiddleButton", WM_MBUTTONDOWN, {75, 25}, false},
                      PressCase{"EmptyCellItself", WM_LBUTTONDOWN, {75, 75}, false},
                      PressCase{"Diagonal", WM_LBUTTONDOWN, {125, 125}, false},
                      PressCase{"TwoCellsAway", WM_LBUTTONDOWN, {75, 175}, false},
                      PressCase{"BoundaryIsBetween49And50", WM_LBUTTONDOWN, {50, 49}, true}),
    [](const auto& param) { return std::string(param.param.name); });

// A double click reaches the window as two presses (its class takes no double clicks): the
// second lands on the cell that has just become empty.
TEST_F(MainWindowTest, DoubleClickMakesOneMove) {
    LayGoalWithEmptyAt(window, 1, 1);
    Press(window, 75, 25);
    Press(window, 75, 25);
    EXPECT_EQ(window.Moves(), 1);
    EXPECT_EQ(window.EmptyY(), 0);
    EXPECT_EQ(GetClassLongPtrW(window.Handle(), GCL_STYLE) & CS_DBLCLKS, 0U);
}

// A window on the screen shows each new board before the action that made it returns, without
// waiting for the system to ask for a paint.
TEST_F(MainWindowTest, ShowsTheNewBoardOnTheScreenAtOnce) {
    window.Show(SW_SHOWNORMAL);
    PumpMessages();
    LayGoalWithEmptyAt(window, 2, 2);
    window.Repaint();
    // Whether the cell at (row, col) shows as the empty one, by a pixel beside its frame.
    const auto showsEmpty = [&](int col, int row) {
        return OnScreen(window.Handle()).At(col * 50 + 3, row * 50 + 3) == clPurple;
    };
    ASSERT_TRUE(showsEmpty(2, 2));
    ASSERT_FALSE(showsEmpty(2, 1));

    Press(window, 125, 75); // the tile above the empty cell
    EXPECT_TRUE(showsEmpty(2, 1)) << "the move";
    EXPECT_FALSE(showsEmpty(2, 2)) << "the move";
    Command(window, ID_NewGameMenuID);
    EXPECT_TRUE(showsEmpty(window.EmptyX(), window.EmptyY())) << "the new game";
    EXPECT_FALSE(showsEmpty(2, 1) && window.GameBoard().Cell(1, 2) != 0) << "the new game";
}

TEST_F(MainWindowTest, MessageBoxHasOneOkNoIconAndNoOwnerAndHoldsTheProgram) {
    ShowMessage(L"Не удалось открыть файл", L"Ошибка");
    ASSERT_EQ(modal.shown.size(), 1U);
    EXPECT_EQ(modal.shown[0].kind, L"MessageBox");
    EXPECT_EQ(modal.shown[0].title, L"Ошибка");
    EXPECT_EQ(modal.shown[0].text, L"Не удалось открыть файл");
    EXPECT_EQ(modal.shown[0].style, static_cast<UINT>(MB_OK | MB_TASKMODAL));
}

// A failure that a handler lets escape is reported under the application's title with a stop
// icon, and the program goes on.
TEST_F(MainWindowTest, FailureInAHandlerIsReportedAndTheProgramGoesOn) {
    modal.Enqueue([](TNoCancelDialog&) -> INT_PTR { throw std::runtime_error("Out of tiles"); });
    Command(window, ID_RatingsMenuID);
    ASSERT_EQ(modal.shown.size(), 3U); // the message of a missing records file, the records
    EXPECT_EQ(modal.shown[2].kind, L"MessageBox");
    EXPECT_EQ(modal.shown[2].title, L"qx");
    EXPECT_EQ(modal.shown[2].text, L"Out of tiles");
    EXPECT_EQ(modal.shown[2].style, static_cast<UINT>(MB_OK | MB_ICONSTOP | MB_TASKMODAL));

    LayGoalWithEmptyAt(window, 1, 1);
    Press(window, 75, 25);
    EXPECT_EQ(window.Moves(), 1);
}

TEST_F(MainWindowTest, ExitAndTheCloseBoxCloseTheWindowWithoutAQuestion) {
    for (const bool closeBox : {false, true}) {
        TMainWindow other;
        other.Show(SW_SHOWNORMAL);
        if (closeBox) {
            SendMessageW(other.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            Command(other, ID_ExitMenuID);
        }
        EXPECT_EQ(other.Handle(), nullptr) << closeBox;
    }
    EXPECT_TRUE(modal.shown.empty());
}

} // namespace
} // namespace qx::win
