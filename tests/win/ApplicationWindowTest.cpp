// The application's window: the program's one entry on the task bar, which owns the main window,
// minimises the program as a whole and brings it back as it was.
#include "ApplicationWindow.h"

#include "MainWindow.h"
#include "QxApplication.h"
#include "WideText.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace qx::win {
namespace {

using test::CellsOf;
using test::CounterCaption;
using test::LayGoalWithEmptyAt;
using test::Press;

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
}

DWORD ExtendedStyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
}

// The application on the screen as the program starts it: its window shown, then the main
// window over it.
class ApplicationWindowTest : public ::testing::Test {
protected:
    ApplicationWindowTest() {
        window.SetClock([] { return test::FixedSecond; });
        window.NewGame();
        application.Show(window.Handle());
        window.Show(SW_SHOWNORMAL);
    }

    test::FreshCurrentFolder folder;
    test::FakeModalRunner modal;
    ApplicationWindow application;
    TMainWindow window{application.Handle()};
};

// The system gives a task-bar entry to every shown window that nothing owns and that is no tool
// window, and to a window of WS_EX_APPWINDOW: the application's window has one, under "qx"; the
// main window, owned by it, none.
TEST_F(ApplicationWindowTest, OwnsTheMainWindowAndStandsForItOnTheTaskBar) {
    const HWND owner = GetWindow(window.Handle(), GW_OWNER);
    ASSERT_EQ(owner, application.Handle());
    EXPECT_EQ(WindowText(owner), L"qx");
    EXPECT_EQ(WindowText(window.Handle()), L"Сдвигуны");
    EXPECT_EQ(ExtendedStyleOf(window.Handle()) & WS_EX_APPWINDOW, 0U);

    EXPECT_EQ(GetWindow(owner, GW_OWNER), nullptr);
    EXPECT_NE(IsWindowVisible(owner), FALSE);
    EXPECT_EQ(ExtendedStyleOf(owner) & WS_EX_TOOLWINDOW, 0U);
    EXPECT_EQ(StyleOf(owner) & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CHILD),
              static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    // Nothing of it shows on the screen.
    RECT frame{};
    GetWindowRect(owner, &frame);
    EXPECT_EQ(frame.right - frame.left, 0);
    EXPECT_EQ(frame.bottom - frame.top, 0);
    // The task bar's picture of it is the application's icon, the main window's.
    EXPECT_NE(GetClassLongPtrW(owner, GCLP_HICON), 0U);
    EXPECT_NE(GetClassLongPtrW(owner, GCLP_HICONSM), 0U);

    const QxApplication program;
    EXPECT_EQ(WindowText(program.Handle()), L"qx");
    EXPECT_EQ(IsWindowVisible(program.Handle()), FALSE) << "shown only with the main window";
}

// Minimising the main window minimises the application, whose entry stays, and hides the main
// window; restoring the application brings the main window back with its game.
TEST_F(ApplicationWindowTest, MinimisingIsTheApplicationsAndRestoringBringsTheGameBack) {
    LayGoalWithEmptyAt(window, 1, 1);
    window.SetMoves(0);
    Press(window, 75, 25);
    const std::vector<int> cells = CellsOf(window);

    for (const HWND minimised : {window.Handle(), application.Handle()}) {
        SCOPED_TRACE(minimised == window.Handle() ? "the main window's box" : "the task bar");
        SendMessageW(minimised, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_NE(IsIconic(application.Handle()), FALSE);
        EXPECT_NE(IsWindowVisible(application.Handle()), FALSE);
        EXPECT_EQ(IsWindowVisible(window.Handle()), FALSE);
        EXPECT_EQ(IsIconic(window.Handle()), FALSE) << "no icon of its own";

        SendMessageW(application.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_EQ(IsIconic(application.Handle()), FALSE);
        EXPECT_NE(IsWindowVisible(window.Handle()), FALSE);
        EXPECT_EQ(IsIconic(window.Handle()), FALSE);
        EXPECT_EQ(GetActiveWindow(), window.Handle());
        EXPECT_EQ(CellsOf(window), cells);
        EXPECT_EQ(CounterCaption(window), L"1");
    }
}

// Closing the application, from its entry's menu, closes the main window as its close box
// does; not while a modal dialog holds the main window, which has to be answered first.
TEST_F(ApplicationWindowTest, ClosingTheApplicationClosesTheMainWindowUnlessADialogHoldsIt) {
    EnableWindow(window.Handle(), FALSE);
    SendMessageW(application.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_NE(window.Handle(), nullptr);
    EnableWindow(window.Handle(), TRUE);

    SendMessageW(application.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(window.Handle(), nullptr);
    EXPECT_NE(IsWindow(application.Handle()), FALSE) << "it goes when the program ends";
    EXPECT_TRUE(modal.shown.empty());
}

// Switching to the application (Alt+Tab, its entry on the task bar) reaches the window that the
// user works in: the main window, or the dialog that holds it.
TEST_F(ApplicationWindowTest, SwitchingToTheApplicationActivatesTheWindowToWorkIn) {
    SetActiveWindow(application.Handle());
    EXPECT_EQ(GetActiveWindow(), window.Handle());

    const HWND dialog = CreateWindowExW(0, L"STATIC", L"Рекорды", WS_POPUP | WS_CAPTION, 0, 0, 100,
                                        100, window.Handle(), nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EnableWindow(window.Handle(), FALSE);
    SetActiveWindow(application.Handle());
    EXPECT_EQ(GetActiveWindow(), dialog);

    // Minimised and restored, the dialog still holds the main window, and is the active one.
    SendMessageW(application.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(IsWindowVisible(dialog), FALSE);
    SendMessageW(application.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_NE(IsWindowVisible(dialog), FALSE);
    EXPECT_NE(IsWindowVisible(window.Handle()), FALSE);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EnableWindow(window.Handle(), TRUE);
    DestroyWindow(dialog);
}

} // namespace
} // namespace qx::win
