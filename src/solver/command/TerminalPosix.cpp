// The standard streams' terminals on POSIX systems: isatty, and the window size the terminal
// keeps.
#include "command/Terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace qx::solver {

namespace {

ErrorTerminal TerminalOf(int descriptor) {
    ErrorTerminal terminal;
    terminal.Terminal = ::isatty(descriptor) != 0;
    winsize size{};
    if (::ioctl(descriptor, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        terminal.Columns = size.ws_col;
    }
    return terminal;
}

} // namespace

ErrorTerminal StandardErrorTerminal() {
    return TerminalOf(STDERR_FILENO);
}

ErrorTerminal StandardOutputTerminal() {
    return TerminalOf(STDOUT_FILENO);
}

bool StandardInputIsTerminal() {
    return ::isatty(STDIN_FILENO) != 0;
}

std::string_view EndOfInputKeys() {
    return "Ctrl-D";
}

} // namespace qx::solver
