#pragma once

#include "ApplicationWindow.h"

#include <windows.h>

namespace qx::win {

class TMainWindow;

// The program as a whole: its title, its window on the task bar, the module that holds its
// resources, and the message loop that dispatches every event to the main window until it is
// closed.
class QxApplication {
public:
    // The application's title, under which the task bar shows it and it reports an unexpected
    // failure.
    static constexpr const wchar_t* Title = L"qx";

    QxApplication();

    // The owner of the main window.
    HWND Handle() const { return FWindow.Handle(); }

    // Shows the main window as `showCommand` (wWinMain's) asks, then runs the message loop,
    // with the main menu's shortcuts, until the main window is closed.
    int Run(TMainWindow& mainWindow, int showCommand);

    // The module whose resources the windows are made from.
    static HINSTANCE Instance();
    // The application's icon in the size of the system metrics `widthMetric` and
    // `heightMetric` (SM_CXICON, SM_CYICON or the small ones).
    static HICON Icon(int widthMetric, int heightMetric);

    // The standard report of a failure that a handler let escape: `message` (UTF-8) in a box
    // with a stop icon and the application's title.
    static void ShowException(const char* message);

private:
    ApplicationWindow FWindow;
};

} // namespace qx::win
