// Which of the standard streams are terminals, and how wide.
#pragma once

#include <optional>
#include <string_view>

namespace qx::solver {

struct ErrorTerminal {
    bool Terminal = false;      // the stream goes to a terminal
    std::optional<int> Columns; // its width, when the terminal tells it
};

ErrorTerminal StandardErrorTerminal();
// Standard output: where the answers go, wrapped at the width on a terminal.
ErrorTerminal StandardOutputTerminal();
// Whether standard input is read from a terminal: someone is to type what "-" reads.
bool StandardInputIsTerminal();
// The keys that end what is typed on the system's terminal, as the prompt names them.
std::string_view EndOfInputKeys();

} // namespace qx::solver
