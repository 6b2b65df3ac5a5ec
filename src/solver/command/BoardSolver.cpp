#include "command/BoardSolver.h"

#include "base/BoardSizes.h"
#include "search/OptimalSolver.h"
#include "short/ShortSolver.h"

#include <stdexcept>

namespace qx::solver {

Answer SolveBoard(int cols, int rows, std::span<const std::int32_t> cells,
                  const SolveContext& context) {
    switch (AnsweringFor(cols, rows)) {
    case Answering::Shortest:
        return SolveShortest(cols, rows, cells, context);
    case Answering::Short:
        return SolveShort(cols, rows, cells, context);
    case Answering::Refused:
        break;
    }
    throw std::invalid_argument("board outside the sizes answered");
}

} // namespace qx::solver
