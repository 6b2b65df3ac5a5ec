#include "base/RandomPosition.h"

#include "base/BoardSizes.h"
#include "base/Solvability.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace qx::solver {

std::size_t UniformBelow(std::size_t bound, std::mt19937_64& engine) {
    const std::uint64_t count = bound;
    const std::uint64_t rejected = (0 - count) % count; // 2^64 mod count
    while (true) {
        const std::uint64_t x = engine();
        if (x >= rejected) {
            return static_cast<std::size_t>(x % count);
        }
    }
}

std::vector<std::int32_t> RandomPosition(int cols, int rows, std::mt19937_64& engine) {
    if (cols < 1 || rows < 1 || cols > MaxGridSide || rows > MaxGridSide) {
        throw std::invalid_argument("a board outside the sizes answered");
    }
    const auto count = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
    std::vector<std::int32_t> cells(count);
    std::iota(cells.begin(), cells.end() - 1, 1);
    cells.back() = 0;
    if (cols == 1 || rows == 1) {
        std::rotate(cells.begin() + static_cast<std::ptrdiff_t>(UniformBelow(count, engine)),
                    cells.end() - 1, cells.end());
        return cells;
    }
    for (std::size_t i = count - 1; i > 0; --i) {
        std::swap(cells[i], cells[UniformBelow(i + 1, engine)]);
    }
    if (!IsSolvable(cols, rows, cells)) {
        auto first =
            std::find_if(cells.begin(), cells.end(), [](std::int32_t c) { return c != 0; });
        auto second = std::find_if(first + 1, cells.end(), [](std::int32_t c) { return c != 0; });
        std::iter_swap(first, second);
    }
    return cells;
}

std::vector<std::int32_t> RandomPosition(int cols, int rows, std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    return RandomPosition(cols, rows, engine);
}

} // namespace qx::solver
