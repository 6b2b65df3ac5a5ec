// The lines qx-solve prints for an answer on standard output.
#pragma once

#include "base/Answer.h"

#include <string>

namespace qx::solver {

// The two lines of the answer for the saved game `file`: its name (escaped, PrintableName) with
// the number of moves, then the tiles to press, in order, separated by spaces.
std::string AnswerLines(const std::string& file, const Answer& answer);

} // namespace qx::solver
