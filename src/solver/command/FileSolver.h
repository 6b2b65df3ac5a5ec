// One position named on the command line: handed to the front door, its outcome told.
#pragma once

#include "command/AnswerOutput.h"
#include "command/InputReading.h"
#include "search/SolveContext.h"
#include "solve/SolveBoard.h"

#include <string>

namespace qx::solver {

// What one position gives: its status (a SolveStatus), and either its answer for standard
// output or the message (without the program's name) for standard error, with, when JSON is
// asked for, the object that stands for that problem on standard output.
struct FileOutcome {
    int Status = 0;
    std::string Answer;
    std::string Message;
};

// Solves `position` by SolveBoard within `budget`, with `answering` for a board that passes its
// checks, and writes its answer in `style`; a position that could not be read keeps its problem.
// An answer that does not reach the goal in the moves it states is an internal failure and is not
// given.
FileOutcome SolvePosition(const InputPosition& position, const SolveContext& context,
                          const SolveBudget& budget, const BoardAnswering& answering,
                          const OutputStyle& style);

} // namespace qx::solver
