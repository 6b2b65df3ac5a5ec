// qx.exe on the task bar under Wine: one entry, "qx", the application's, which stays while the
// game is minimised and brings it back.
#include "wine/WineSupport.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace qx::test {
namespace {

const XWindow* Named(const std::vector<XWindow>& windows, const std::string& name) {
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [&](const XWindow& window) { return window.name == name; });
    return found != windows.end() ? &*found : nullptr;
}

void ClickAt(int x, int y, int clicks = 1) {
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click",
                          "--repeat", std::to_string(clicks), "--delay", "100", "1"}),
              0);
}

class WineTaskBar : public WineGame {
protected:
    static constexpr const char* Program = "qx.exe";
    static constexpr const char* MainCaption = "Сдвигуны";

    // Waits until the windows of `program` satisfy `wanted`: whether they did.
    bool WaitForWindows(const std::string& program,
                        const std::function<bool(const std::vector<XWindow>&)>& wanted) {
        return WaitFor([&] {
            windows = display.WindowsOf(program);
            return wanted(windows);
        });
    }

    // The middle of the minimise box in the title bar of `window` (its whole frame, as Wine
    // draws it in its desktop), found in `screen`: going left from the frame's right edge
    // along the row of the buttons, the close box, then the maximise and minimise boxes side
    // by side, each run set apart from the next by the colour of the title bar.
    static std::pair<int, int> MinimiseBox(const Screenshot& screen, const XWindow& window) {
        const int row = window.y + 11;
        const Rgb title = screen.At(window.x + window.width / 2, row);
        int x = window.x + window.width - 1;
        const auto skip = [&](bool titleColour) {
            while (x > window.x && (screen.At(x, row) == title) == titleColour) {
                --x;
            }
        };
        skip(false); // the frame
        skip(true);
        skip(false); // the close box
        skip(true);
        const int right = x;
        skip(false); // the maximise and minimise boxes
        const int left = x + 1;
        return {left + (right - left + 1) / 4, row};
    }

    std::vector<XWindow> windows;
};

// Wine tells a window manager which of its windows the task bar shows only when they stand on
// the root window itself, not in Wine's desktop, where the game runs in the other tests: a copy
// of the game under a name of its own is run there, through Wine's setting for that program.
TEST_F(WineTaskBar, TheApplicationIsOnTheTaskBarAsQxAndTheMainWindowIsNot) {
    const std::string program = "qx-on-the-root.exe";
    std::filesystem::copy_file(windowsBuild / Program, folder / program);
    const std::string settings = R"(HKCU\Software\Wine\AppDefaults\)" + program + R"(\Explorer)";
    ASSERT_EQ(RunUnderWine({"reg", "add", settings, "/v", "Desktop", "/d", "Root", "/f"}), 0);
    StartUnderWine(WindowsPath(folder / program));
    const bool shown = WaitForWindows(program, [](const std::vector<XWindow>& all) {
        const XWindow* application = Named(all, "qx");
        const XWindow* main = Named(all, MainCaption);
        return application != nullptr && main != nullptr && application->mapped && main->mapped;
    });
    RunUnderWine({"reg", "delete", settings, "/f"});
    ASSERT_TRUE(shown) << "the game's windows did not show";

    const XWindow& application = *Named(windows, "qx");
    const XWindow& main = *Named(windows, MainCaption);
    EXPECT_TRUE(application.onTheRoot);
    EXPECT_TRUE(main.onTheRoot);
    EXPECT_TRUE(main.Has("_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_EQ(main.transientFor, application.id);
    EXPECT_FALSE(application.Has("_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_EQ(application.transientFor, 0U);
    // Its picture on the task bar is the application's icon.
    EXPECT_NE(
        std::find(application.iconSizes.begin(), application.iconSizes.end(), std::pair{32, 32}),
        application.iconSizes.end());
    // No other window of the program stands there.
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](const XWindow& window) {
                                return window.mapped && !window.Has("_NET_WM_STATE_SKIP_TASKBAR");
                            }),
              1);
}

// The minimise box of the main window minimises the application: the main window goes, the
// application's entry "qx" stays, and restoring it brings back the game as it was.
TEST_F(WineTaskBar, MinimisingTheGameLeavesTheApplicationAndRestoringItBringsTheGameBack) {
    ASSERT_NO_FATAL_FAILURE(StartGame((windowsBuild / Program).string()));
    // A move first, so that the game that comes back is this one, its counter at 1.
    const Screenshot start = display.Grab();
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (CellFace(start, col, row) == Purple) {
                ASSERT_NO_FATAL_FAILURE(Click(col > 0 ? col - 1 : col + 1, row));
            }
        }
    }
    ASSERT_TRUE(WaitFor([&] { return !display.Grab().SameOutside(start, 0, 0, 0, 0); }))
        << "the tile did not move";
    ASSERT_TRUE(WaitForWindows(Program, [](const std::vector<XWindow>& all) {
        return Named(all, MainCaption) != nullptr && Named(all, "qx") != nullptr;
    }));
    const Screenshot before = display.Grab();
    const XWindow main = *Named(windows, MainCaption);

    const auto [boxX, boxY] = MinimiseBox(before, main);
    ASSERT_NO_FATAL_FAILURE(ClickAt(boxX, boxY));
    // Minimised, the application shows as a title bar of its own at the foot of Wine's desktop.
    ASSERT_TRUE(WaitForWindows(Program, [](const std::vector<XWindow>& all) {
        const XWindow* application = Named(all, "qx");
        const XWindow* hidden = Named(all, MainCaption);
        return application != nullptr && hidden != nullptr && application->mapped &&
               application->height > 1 && !hidden->mapped;
    })) << "the game was not minimised";
    EXPECT_FALSE(FindBoard(display.Grab())) << "the board still shows";
    const XWindow application = *Named(windows, "qx");
    EXPECT_GT(application.y, main.y + main.height);

    // A double click on that title bar restores the application and, with it, the game.
    ASSERT_NO_FATAL_FAILURE(
        ClickAt(application.x + application.width / 3, application.y + application.height / 2, 2));
    EXPECT_TRUE(WaitForWindows(Program, [](const std::vector<XWindow>& all) {
        const XWindow* shown = Named(all, MainCaption);
        return shown != nullptr && shown->mapped;
    })) << "the game did not come back";
    EXPECT_TRUE(WaitFor([&] { return display.Grab().SameOutside(before, 0, 0, 0, 0); }))
        << "the screen differs from the one before the game was minimised";
}

} // namespace
} // namespace qx::test
