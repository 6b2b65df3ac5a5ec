// The standard streams' terminals on Windows: a console, and the width of its window. A stream
// is a console's when the console tells its mode: _isatty would take the NUL device for one.
#include "command/Terminal.h"

#include <windows.h>

namespace qx::solver {

namespace {

bool IsConsole(HANDLE stream) {
    DWORD mode = 0;
    return GetConsoleMode(stream, &mode) != FALSE;
}

ErrorTerminal TerminalOf(DWORD stream) {
    ErrorTerminal terminal;
    const HANDLE handle = GetStdHandle(stream);
    terminal.Terminal = IsConsole(handle);
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (terminal.Terminal && GetConsoleScreenBufferInfo(handle, &screen) != FALSE) {
        const int columns = screen.srWindow.Right - screen.srWindow.Left + 1;
        if (columns > 0) {
            terminal.Columns = columns;
        }
    }
    return terminal;
}

} // namespace

ErrorTerminal StandardErrorTerminal() {
    return TerminalOf(STD_ERROR_HANDLE);
}

ErrorTerminal StandardOutputTerminal() {
    return TerminalOf(STD_OUTPUT_HANDLE);
}

bool StandardInputIsTerminal() {
    return IsConsole(GetStdHandle(STD_INPUT_HANDLE));
}

// A console's input ends at a line that begins with Ctrl-Z: ReadFile then reads nothing.
std::string_view EndOfInputKeys() {
    return "Ctrl-Z и Enter";
}

} // namespace qx::solver
