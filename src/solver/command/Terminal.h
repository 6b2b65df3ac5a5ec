// Whether standard error is a terminal, and how wide it is.
#pragma once

#include <optional>

namespace qx::solver {

struct ErrorTerminal {
    bool Terminal = false;      // standard error goes to a terminal
    std::optional<int> Columns; // its width, when the terminal tells it
};

ErrorTerminal StandardErrorTerminal();

} // namespace qx::solver
