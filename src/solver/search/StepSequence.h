#pragma once

#include <cstdint>

namespace qx::solver {

// A step of the empty cell, the other side of a move: the tile on the cell the empty cell steps
// to slides the other way. Numbered in the order in which the searches try the moves of a
// position, by the cell the tile comes from: the one above the empty cell, then the ones on its
// left and on its right, then the one below. The step back from `s` is 3 - s.
enum class Step : std::uint8_t { Up, Left, Right, Down };
inline constexpr int StepCount = 4;

inline constexpr Step Backwards(Step step) {
    return static_cast<Step>(StepCount - 1 - static_cast<int>(step));
}

// The step the empty cell on `empty` takes when the tile on its neighbour `from` moves into it,
// on a board `cols` cells wide.
inline constexpr Step StepTo(int empty, int from, int cols) {
    // Rows first: on a board one cell wide the cells above and below are also one cell off.
    if (from == empty - cols) {
        return Step::Up;
    }
    if (from == empty + cols) {
        return Step::Down;
    }
    return from == empty - 1 ? Step::Left : Step::Right;
}

// The columns and rows that a step moves the empty cell by.
inline constexpr int ColumnsOf(Step step) {
    return step == Step::Left ? -1 : step == Step::Right ? 1 : 0;
}
inline constexpr int RowsOf(Step step) {
    return step == Step::Up ? -1 : step == Step::Down ? 1 : 0;
}

// At most MaxSteps steps of the empty cell, the first in the lowest two bits. Sequences of one
// length are in the searches' order when their steps are compared from the first on.
struct StepSequence {
    static constexpr int MaxSteps = 14;

    std::uint32_t Steps = 0; // step i in bits 2i and 2i + 1
    int Length = 0;

    Step At(int index) const { return static_cast<Step>((Steps >> (2 * index)) & 3U); }
    StepSequence Then(Step step) const {
        return {Steps | static_cast<std::uint32_t>(step) << (2 * Length), Length + 1};
    }

    // The sequence in 32 bits, its length in the top four, and back.
    std::uint32_t Packed() const { return Steps | static_cast<std::uint32_t>(Length) << 28; }
    static StepSequence Unpacked(std::uint32_t packed) {
        return {packed & 0x0FFFFFFFU, static_cast<int>(packed >> 28)};
    }

    friend bool operator==(const StepSequence&, const StepSequence&) = default;
};

} // namespace qx::solver
