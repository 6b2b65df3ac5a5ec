// One saved game named on the command line: read, handed to the front door, its outcome told.
#pragma once

#include "search/SolveContext.h"
#include "solve/SolveBoard.h"

#include <string>

namespace qx::solver {

// What one file gives: its status (a SolveStatus), and either the two lines of its answer for
// standard output or the message (without the program's name) for standard error.
struct FileOutcome {
    int Status = 0;
    std::string Answer;
    std::string Message;
};

// Reads the saved game `file` ("-": standard input) and solves it by SolveBoard within `budget`,
// with `answering` for a board that passes its checks; the name is printed escaped
// (PrintableName) in the answer's first line. An answer that does not reach the goal in the
// moves it states is an internal failure and is not given.
FileOutcome SolveFile(const std::string& file, const SolveContext& context,
                      const SolveBudget& budget, const BoardAnswering& answering);

} // namespace qx::solver
