#include "base/Shape.h"

#include "base/Manhattan.h"

#include <stdexcept>

namespace qx::solver {

Shape::Shape(int cols, int rows) : FCols(cols), FRows(rows) {
    if (cols < 1 || rows < 1 || cols * rows > MaxCells) {
        throw std::invalid_argument("board outside the solver's sizes");
    }
    const int count = cols * rows;
    FAll = count == MaxCells ? ~CellMask{0} : (CellMask{1} << count) - 1;
    FNotFirstCol = 0;
    FNotLastCol = 0;
    for (int cell = 0; cell < count; ++cell) {
        const int row = cell / cols;
        const int col = cell % cols;
        if (col != 0) {
            FNotFirstCol |= CellMask{1} << cell;
        }
        if (col != cols - 1) {
            FNotLastCol |= CellMask{1} << cell;
        }
        CellMask around = 0;
        if (col > 0) {
            around |= CellMask{1} << (cell - 1);
        }
        if (col < cols - 1) {
            around |= CellMask{1} << (cell + 1);
        }
        if (row > 0) {
            around |= CellMask{1} << (cell - cols);
        }
        if (row < rows - 1) {
            around |= CellMask{1} << (cell + cols);
        }
        FNeighbours[static_cast<std::size_t>(cell)] = around;
        for (int other = 0; other < count; ++other) {
            const int steps = ManhattanDistance(cell, other, cols);
            FDistance[static_cast<std::size_t>(cell)][static_cast<std::size_t>(other)] =
                static_cast<std::uint8_t>(steps);
        }
    }
}

CellMask Shape::Flood(CellMask seed, CellMask within) const {
    CellMask area = seed & within;
    while (true) {
        const auto cols = static_cast<unsigned>(FCols);
        const CellMask grown = (area | ((area << 1) & FNotFirstCol) | ((area >> 1) & FNotLastCol) |
                                (area << cols) | (area >> cols)) &
                               within;
        if (grown == area) {
            return area;
        }
        area = grown;
    }
}

Cells GoalCells(const Shape& shape) {
    Cells cells{};
    for (int cell = 0; cell + 1 < shape.CellCount(); ++cell) {
        cells[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(cell + 1);
    }
    return cells;
}

} // namespace qx::solver
