#pragma once

#include <windows.h>

namespace qx::win {

class TMainWindow;

// The program as a whole: its title, the module that holds its resources, and the message loop
// that dispatches every event to the main window until it is closed.
class QxApplication {
public:
    // The application's title, under which it reports an unexpected failure.
    static constexpr const wchar_t* Title = L"qx";

    QxApplication();

    // Runs the message loop, with the main menu's shortcuts, until the main window is closed.
    int Run(const TMainWindow& mainWindow);

    // The module whose resources the windows are made from.
    static HINSTANCE Instance();

    // The standard report of a failure that a handler let escape: `message` (UTF-8) in a box
    // with a stop icon and the application's title.
    static void ShowException(const char* message);
};

} // namespace qx::win
