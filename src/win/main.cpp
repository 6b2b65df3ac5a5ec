#include "MainWindow.h"
#include "QxApplication.h"

#include <exception>
#include <windows.h>

// Start-up: the application, its main window with a new game, then the message loop until the
// window is closed. A failure on the way is reported under the application's title, and the
// program ends.
int WINAPI wWinMain(HINSTANCE /*hInstance*/, HINSTANCE /*hPrevInstance*/, LPWSTR /*lpCmdLine*/,
                    int nShowCmd) {
    try {
        qx::win::QxApplication application;
        qx::win::TMainWindow mainWindow(application.Handle());
        application.Run(mainWindow, nShowCmd);
    } catch (const std::exception& failure) {
        qx::win::QxApplication::ShowException(failure.what());
    }
    return 0;
}
