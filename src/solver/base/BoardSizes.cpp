#include "base/BoardSizes.h"

namespace qx::solver {

std::string SizeName(int cols, int rows) {
    return std::to_string(cols) + "×" + std::to_string(rows);
}

} // namespace qx::solver
