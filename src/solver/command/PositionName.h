// Where a position to answer comes from, as its answer and its messages name it.
#pragma once

#include <optional>
#include <string>

namespace qx::solver {

struct PositionName {
    std::optional<std::string> File; // as named ("-": standard input); none for one typed
    int Line = 0;                    // the line of a text read one position a line, from 1; else 0
    int Typed = 0; // of a position typed after -p: its number among those, from 1; else 0
};

} // namespace qx::solver
