#include "ApplicationWindow.h"

#include "QxApplication.h"
#include "WideText.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace qx::win {

namespace {

constexpr const wchar_t* ClassName = L"TApplication";
// A caption, a system menu and a minimise box, for the task bar's entry and its menu; no size,
// so that nothing of it shows on the screen.
constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS;

void RegisterWindowClass(WNDPROC procedure) {
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(WNDCLASSEXW);
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = QxApplication::Instance();
        windowClass.hIcon = QxApplication::Icon(SM_CXICON, SM_CYICON);
        windowClass.hIconSm = QxApplication::Icon(SM_CXSMICON, SM_CYSMICON);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = ClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered) {
        throw std::runtime_error(SystemMessage(GetLastError()));
    }
}

struct VisibleWindows {
    HWND except;
    std::vector<HWND> found;
};

BOOL CALLBACK NoteVisibleWindow(HWND window, LPARAM data) {
    auto& into = *reinterpret_cast<VisibleWindows*>(data);
    if (window != into.except && IsWindowVisible(window) != FALSE) {
        into.found.push_back(window);
    }
    return TRUE;
}

// The visible windows of this thread but `except`, top first.
std::vector<HWND> VisibleWindowsBut(HWND except) {
    VisibleWindows windows{except, {}};
    EnumThreadWindows(GetCurrentThreadId(), &NoteVisibleWindow, reinterpret_cast<LPARAM>(&windows));
    return windows.found;
}

} // namespace

// In the middle of the screen, where the system lets a window grow from when it is restored.
ApplicationWindow::ApplicationWindow() {
    RegisterWindowClass(&ApplicationWindow::Procedure);
    FHandle = CreateWindowExW(0, ClassName, QxApplication::Title, Style,
                              GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2,
                              0, 0, nullptr, nullptr, QxApplication::Instance(), nullptr);
    if (FHandle == nullptr) {
        throw std::runtime_error(SystemMessage(GetLastError()));
    }
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ApplicationWindow::~ApplicationWindow() {
    if (FHandle != nullptr) {
        DestroyWindow(FHandle);
    }
}

// Not through ShowWindow, whose first call in the program takes the show command that the
// program was started with: that command is the main window's.
void ApplicationWindow::Show(HWND mainWindow) {
    FMainWindow = mainWindow;
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ApplicationWindow::Minimise() {
    SendMessageW(FHandle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

LRESULT CALLBACK ApplicationWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    auto* self = reinterpret_cast<ApplicationWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->FHandle = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return self->Dispatch(message, wParam, lParam);
    } catch (const std::exception& failure) {
        QxApplication::ShowException(failure.what());
        return 0;
    }
}

LRESULT ApplicationWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
        // The windows go before the minimising, so that none of them is left standing alone.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            HideWindows();
        }
        break;
    case WM_SIZE:
        // However it came about: the task bar, the system menu, the start of the program.
        if (wParam == SIZE_MINIMIZED) {
            HideWindows();
        } else {
            ShowWindowsAgain();
        }
        break;
    case WM_ACTIVATE:
        // The user switches to the application: it is the program's window that takes it.
        if (LOWORD(wParam) != WA_INACTIVE && FHidden.empty() && IsIconic(FHandle) == FALSE) {
            if (const HWND window = ActiveWindowOfTheProgram(); window != nullptr) {
                SetActiveWindow(window);
                return 0;
            }
        }
        break;
    case WM_CLOSE:
        // Closing the application closes its main window, which ends the program; while a
        // modal dialog holds the main window, the dialog has to be answered first.
        if (IsWindow(FMainWindow) != FALSE && IsWindowEnabled(FMainWindow) != FALSE) {
            SendMessageW(FMainWindow, WM_CLOSE, 0, 0);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(FHandle, message, wParam, lParam);
}

void ApplicationWindow::HideWindows() {
    if (!FHidden.empty()) {
        return;
    }
    FHidden = VisibleWindowsBut(FHandle);
    for (const HWND window : FHidden) {
        ShowWindow(window, SW_HIDE);
    }
}

// From the bottom up, each at its place among the others.
void ApplicationWindow::ShowWindowsAgain() {
    if (FHidden.empty()) {
        return;
    }
    const std::vector<HWND> hidden = std::exchange(FHidden, {});
    std::for_each(hidden.rbegin(), hidden.rend(), [](HWND window) {
        if (IsWindow(window) != FALSE) {
            ShowWindow(window, SW_SHOWNA);
        }
    });
    if (const HWND window = ActiveWindowOfTheProgram(); window != nullptr) {
        SetActiveWindow(window);
    }
}

// The topmost one that the user can work in: the main window, or the dialog that holds it.
HWND ApplicationWindow::ActiveWindowOfTheProgram() const {
    for (const HWND window : VisibleWindowsBut(FHandle)) {
        if (IsWindowEnabled(window) != FALSE) {
            return window;
        }
    }
    return nullptr;
}

} // namespace qx::win
