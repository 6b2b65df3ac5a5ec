// Standard error's terminal on POSIX systems: isatty, and the window size the terminal keeps.
#include "command/Terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace qx::solver {

ErrorTerminal StandardErrorTerminal() {
    ErrorTerminal terminal;
    terminal.Terminal = ::isatty(STDERR_FILENO) != 0;
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        terminal.Columns = size.ws_col;
    }
    return terminal;
}

} // namespace qx::solver
