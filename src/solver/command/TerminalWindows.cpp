// Standard error's terminal on Windows: a console, and the width of its window.
#include "command/Terminal.h"

#include <windows.h>

namespace qx::solver {

ErrorTerminal StandardErrorTerminal() {
    ErrorTerminal terminal;
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    terminal.Terminal = GetConsoleMode(error, &mode) != FALSE;
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (terminal.Terminal && GetConsoleScreenBufferInfo(error, &screen) != FALSE) {
        const int columns = screen.srWindow.Right - screen.srWindow.Left + 1;
        if (columns > 0) {
            terminal.Columns = columns;
        }
    }
    return terminal;
}

} // namespace qx::solver
