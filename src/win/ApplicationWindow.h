#pragma once

#include <vector>
#include <windows.h>

namespace qx::win {

// The program as the system shows it on the task bar: a window of no size, with the
// application's title and icon, that owns the main window. The main window, being owned, has no
// task-bar entry of its own; minimising is the application's, which hides every window of the
// program and brings them back, as they were, when it is restored.
class ApplicationWindow {
public:
    // Not shown yet.
    ApplicationWindow();
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    HWND Handle() const { return FHandle; }

    // Puts the application on the task bar, for `mainWindow`: the window that it activates
    // when the user switches to the application, and that it closes when itself is closed.
    void Show(HWND mainWindow);
    // The application minimised, as the task bar shows it.
    void Minimise();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void HideWindows();
    void ShowWindowsAgain();
    // The window of the program that takes the activation meant for the application.
    HWND ActiveWindowOfTheProgram() const;

    HWND FHandle = nullptr;
    HWND FMainWindow = nullptr;
    // The windows hidden while the application is minimised, top first.
    std::vector<HWND> FHidden;
};

} // namespace qx::win
