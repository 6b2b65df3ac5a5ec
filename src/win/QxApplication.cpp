#include "QxApplication.h"

#include "MainWindow.h"
#include "ModalRunner.h"
#include "Resources.h"
#include "WideText.h"

#include <commctrl.h>

namespace qx::win {

namespace {

bool IsMinimising(int showCommand) {
    return showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED ||
           showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_FORCEMINIMIZE;
}

} // namespace

QxApplication::QxApplication() {
    // The system's look for the dialogs' controls (the manifest asks for it).
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

HINSTANCE QxApplication::Instance() {
    return GetModuleHandleW(nullptr);
}

HICON QxApplication::Icon(int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
                                         GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), 0));
}

// A program started minimised shows as the application minimised, its main window hidden until
// it is restored.
int QxApplication::Run(TMainWindow& mainWindow, int showCommand) {
    FWindow.Show(mainWindow.Handle());
    mainWindow.Show(IsMinimising(showCommand) ? SW_SHOWNORMAL : showCommand);
    if (IsMinimising(showCommand)) {
        FWindow.Minimise();
    }

    const HACCEL shortcuts = LoadAcceleratorsW(Instance(), MAKEINTRESOURCEW(IDR_Accelerators));
    MSG message;
    // Closing the main window ends the program.
    while (mainWindow.Handle() != nullptr && GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The shortcuts act while the main window is active; a modal dialog runs its own loop.
        if (TranslateAcceleratorW(mainWindow.Handle(), shortcuts, &message) != 0) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

void QxApplication::ShowException(const char* message) {
    ShowFailure(Widen(message), Title);
}

} // namespace qx::win
