#include "command/Arrangement.h"

#include <cstddef>
#include <vector>

namespace qx::solver {

namespace {

std::string CellName(std::size_t index, int cols) {
    const auto width = static_cast<std::size_t>(cols);
    return "строка " + std::to_string(index / width + 1) + ", столбец " +
           std::to_string(index % width + 1);
}

// The first example of a problem, and how many cells or tiles have it when there are more.
std::string WithCount(const std::string& first, std::uint64_t count, const char* counted) {
    if (count <= 1) {
        return first;
    }
    return first + " (всего " + counted + ": " + std::to_string(count) + ")";
}

} // namespace

std::string ArrangementProblems(const SavedGame& game) {
    const std::size_t count = game.Cells.size();
    const auto tiles = static_cast<std::int64_t>(count) - 1;
    if (count == 1) {
        return game.Cells[0] == 0 ? std::string()
                                  : "на доске из одной клетки может быть только пустая клетка";
    }
    std::uint64_t empties = 0;
    std::uint64_t outOfRange = 0;
    std::size_t firstOutOfRange = 0;
    std::uint64_t repeated = 0;
    std::int64_t firstRepeated = 0;
    // Bits rather than counters: a board can have hundreds of millions of cells.
    std::vector<bool> seen(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t value = game.Cells[i];
        if (value == 0) {
            ++empties;
        } else if (value < 0 || value > tiles) {
            if (outOfRange++ == 0) {
                firstOutOfRange = i;
            }
        } else if (seen[static_cast<std::size_t>(value)]) {
            if (repeated++ == 0) {
                firstRepeated = value;
            }
        } else {
            seen[static_cast<std::size_t>(value)] = true;
        }
    }
    std::uint64_t missing = 0;
    std::int64_t firstMissing = 0;
    for (std::int64_t tile = 1; tile <= tiles; ++tile) {
        if (!seen[static_cast<std::size_t>(tile)] && missing++ == 0) {
            firstMissing = tile;
        }
    }

    std::string problems;
    const auto add = [&problems](const std::string& problem) {
        problems += problems.empty() ? "" : "; ";
        problems += problem;
    };
    if (empties == 0) {
        add("нет пустой клетки (0)");
    } else if (empties > 1) {
        add("пустых клеток больше одной (" + std::to_string(empties) + ")");
    }
    if (outOfRange > 0) {
        add(WithCount("число " + std::to_string(game.Cells[firstOutOfRange]) + " (" +
                          CellName(firstOutOfRange, game.Cols) + ") вне пределов",
                      outOfRange, "таких клеток"));
    }
    if (repeated > 0) {
        add(WithCount("фишка " + std::to_string(firstRepeated) + " повторяется", repeated,
                      "лишних фишек"));
    }
    if (missing > 0) {
        add(WithCount("нет фишки " + std::to_string(firstMissing), missing, "недостающих фишек"));
    }
    if (problems.empty()) {
        return problems;
    }
    const std::string wanted = tiles == 1 ? "фишка 1" : "фишки от 1 до " + std::to_string(tiles);
    return "на доске должны быть одна пустая клетка и " + wanted + ": " + problems;
}

} // namespace qx::solver
