// Makes the ground truth of the short-answer benchmark (short_walks.txt): positions a few dozen
// moves from the goal on boards over 16 cells, each with its proven shortest length. The
// positions are random walks of the empty cell from the goal; the lengths come from a plain
// iterative deepening search guided by the Manhattan distance alone, which shares no code with
// qx-solve. Slow (half an hour for the whole set), so it is run once and its output kept:
//
//   qx_walk_truth > bench/short_walks.txt
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr unsigned Seed = 20250612;
constexpr int PositionsPerBoard = 12;
constexpr std::array<int, 4> WalkSteps{30, 45, 60, 80};

struct Board {
    int Cols;
    int Rows;
};
constexpr std::array<Board, 10> Boards{
    {{4, 5}, {5, 4}, {5, 5}, {3, 7}, {7, 3}, {6, 6}, {10, 10}, {2, 10}, {10, 2}, {4, 6}}};

// The shortest way to the goal, by iterative deepening A* guided by the Manhattan distance.
class PlainSearch {
public:
    PlainSearch(const Board& board, std::vector<int> cells)
        : FCols(board.Cols), FRows(board.Rows), FCells(std::move(cells)) {}

    int Shortest() {
        int estimate = 0;
        for (int cell = 0; cell < Count(); ++cell) {
            if (FCells[Index(cell)] != 0) {
                estimate += Distance(cell, FCells[Index(cell)] - 1);
            } else {
                FEmpty = cell;
            }
        }
        for (int bound = estimate;; bound = FNext) {
            FNext = std::numeric_limits<int>::max();
            if (Descend(0, estimate, -1, bound)) {
                return bound;
            }
        }
    }

private:
    static std::size_t Index(int cell) { return static_cast<std::size_t>(cell); }
    int Count() const { return FCols * FRows; }
    int Distance(int a, int b) const {
        return std::abs(a / FCols - b / FCols) + std::abs(a % FCols - b % FCols);
    }

    bool Descend(int moves, int estimate, int cameFrom, int bound) {
        if (estimate == 0) {
            return true;
        }
        const int empty = FEmpty;
        const std::array<int, 4> around{empty - FCols, empty - 1, empty + 1, empty + FCols};
        for (const int from : around) {
            if (from < 0 || from >= Count() || from == cameFrom || Distance(from, empty) != 1) {
                continue;
            }
            const int tile = FCells[Index(from)];
            const int next = estimate - Distance(from, tile - 1) + Distance(empty, tile - 1);
            if (moves + 1 + next > bound) {
                FNext = std::min(FNext, moves + 1 + next);
                continue;
            }
            FCells[Index(empty)] = tile;
            FCells[Index(from)] = 0;
            FEmpty = from;
            if (Descend(moves + 1, next, empty, bound)) {
                return true;
            }
            FEmpty = empty;
            FCells[Index(from)] = tile;
            FCells[Index(empty)] = 0;
        }
        return false;
    }

    int FCols;
    int FRows;
    std::vector<int> FCells;
    int FEmpty = 0;
    int FNext = 0;
};

std::vector<int> RandomWalk(const Board& board, int steps, std::mt19937& random) {
    const int count = board.Cols * board.Rows;
    std::vector<int> cells(static_cast<std::size_t>(count));
    for (int cell = 0; cell + 1 < count; ++cell) {
        cells[static_cast<std::size_t>(cell)] = cell + 1;
    }
    int empty = count - 1;
    int previous = -1;
    for (int step = 0; step < steps; ++step) {
        std::vector<int> choices;
        const int col = empty % board.Cols;
        const int row = empty / board.Cols;
        for (const auto& [dc, dr] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) {
            const int c = col + dc;
            const int r = row + dr;
            const int cell = r * board.Cols + c;
            if (c >= 0 && c < board.Cols && r >= 0 && r < board.Rows && cell != previous) {
                choices.push_back(cell);
            }
        }
        const int next =
            choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
        std::swap(cells[static_cast<std::size_t>(empty)], cells[static_cast<std::size_t>(next)]);
        previous = empty;
        empty = next;
    }
    return cells;
}

} // namespace

int main() {
    std::mt19937 random(Seed);
    std::printf("# Positions a few dozen moves from the goal and their proven shortest lengths,\n"
                "# made by qx_walk_truth (bench/walk_truth.cpp). One a line:\n"
                "# cols rows shortest walk-steps tiles row by row (0: the empty cell)\n");
    for (const Board& board : Boards) {
        for (int n = 0; n < PositionsPerBoard; ++n) {
            const int steps = WalkSteps[static_cast<std::size_t>(n) % WalkSteps.size()];
            const std::vector<int> cells = RandomWalk(board, steps, random);
            const int shortest = PlainSearch(board, cells).Shortest();
            std::printf("%d %d %d %d", board.Cols, board.Rows, shortest, steps);
            for (const int tile : cells) {
                std::printf(" %d", tile);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    return EXIT_SUCCESS;
}
