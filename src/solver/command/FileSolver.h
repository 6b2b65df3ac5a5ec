#pragma once

#include "base/Answer.h"
#include "search/SolveContext.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace qx::solver {

// What answers a checked board: SolveBoard, unless a test puts another in its place.
using BoardSolving = std::function<Answer(int cols, int rows, std::span<const std::int32_t> cells,
                                          const SolveContext& context)>;

// What one file gives: its status (a SolveStatus), and either the two lines of its answer for
// standard output or the message (without the program's name) for standard error.
struct FileOutcome {
    int Status = 0;
    std::string Answer;
    std::string Message;
};

// Reads the saved game `file` ("-": standard input), checks it and answers it with `solve`, the
// name printed escaped (PrintableName) in the answer's first line. The answer is replayed
// on the game's own board first: one that does not reach the goal in the moves it states is
// an internal failure and is not given.
FileOutcome SolveFile(const std::string& file, const SolveContext& context,
                      const BoardSolving& solve);

} // namespace qx::solver
