#include "search/MovePruning.h"

#include "SolverTestSupport.h"
#include "search/DuplicateSequences.h"
#include "search/PrunedSequences.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qx::solver {
namespace {

std::string Letters(const StepSequence& sequence) {
    std::string letters;
    for (int at = 0; at < sequence.Length; ++at) {
        letters += "ULRD"[static_cast<int>(sequence.At(at))];
    }
    return letters;
}

StepSequence FromLetters(std::string_view letters) {
    StepSequence sequence;
    for (const char letter : letters) {
        sequence = sequence.Then(static_cast<Step>(std::string_view("ULRD").find(letter)));
    }
    return sequence;
}

// `steps` played from `start` on a board of `cols` x `rows` whose cells hold their own numbers:
// the cells after it, or nothing when the empty cell would leave the board.
std::optional<std::vector<int>> Played(int cols, int rows, int start, const StepSequence& steps) {
    std::vector<int> cells(static_cast<std::size_t>(cols * rows));
    std::iota(cells.begin(), cells.end(), 0);
    int col = start % cols;
    int row = start / cols;
    for (int at = 0; at < steps.Length; ++at) {
        const int toCol = col + ColumnsOf(steps.At(at));
        const int toRow = row + RowsOf(steps.At(at));
        if (toCol < 0 || toRow < 0 || toCol >= cols || toRow >= rows) {
            return std::nullopt;
        }
        std::swap(cells[static_cast<std::size_t>(row * cols + col)],
                  cells[static_cast<std::size_t>(toRow * cols + toCol)]);
        col = toCol;
        row = toRow;
    }
    return cells;
}

// The columns left of, and rows above, the start that the empty cell visits along `steps`, and
// the columns and rows it covers.
std::tuple<int, int, int, int> Extent(const StepSequence& steps) {
    int col = 0;
    int row = 0;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    for (int at = 0; at < steps.Length; ++at) {
        col += ColumnsOf(steps.At(at));
        row += RowsOf(steps.At(at));
        left = std::min(left, col);
        right = std::max(right, col);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    }
    return {-left, -top, right - left + 1, bottom - top + 1};
}

bool Earlier(const StepSequence& a, const StepSequence& b) {
    if (a.Length != b.Length) {
        return a.Length < b.Length;
    }
    for (int at = 0; at < a.Length; ++at) {
        if (a.At(at) != b.At(at)) {
            return a.At(at) < b.At(at);
        }
    }
    return false;
}

TEST(StepTo, TheWayTheEmptyCellGoes) {
    struct Case {
        int Empty, From, Cols;
        Step Expected;
    };
    for (const Case& c :
         {Case{4, 1, 3, Step::Up}, Case{4, 3, 3, Step::Left}, Case{4, 5, 3, Step::Right},
          Case{4, 7, 3, Step::Down}, Case{1, 0, 1, Step::Up}, Case{1, 2, 1, Step::Down},
          Case{1, 0, 4, Step::Left}, Case{1, 2, 4, Step::Right}, Case{2, 0, 2, Step::Up},
          Case{0, 2, 2, Step::Down}}) {
        const Step step = StepTo(c.Empty, c.From, c.Cols);
        EXPECT_EQ(step, c.Expected) << c.Empty << " " << c.From << " " << c.Cols;
        EXPECT_EQ(c.Empty + ColumnsOf(step) + RowsOf(step) * c.Cols, c.From);
    }
}

// Every pair found is played on the smallest board that holds the pruned sequence, from the one
// cell where it fits, which stands for every board on which it can be played: there the
// preferred one must be legal too and leave the same position. The pruned sequences hold no
// shorter one, and they are the standard set, in its order.
TEST(DuplicateSequences, EveryPairSafeOnTheSmallestBoardAndTheStandardSet) {
    const std::vector<DuplicateSequence> found = FindDuplicateSequences(StepSequence::MaxSteps);
    std::unordered_set<std::uint32_t> pruned;
    std::vector<std::uint32_t> codes;
    for (const auto& [sequence, preferred] : found) {
        SCOPED_TRACE(Letters(sequence) + " for " + Letters(preferred));
        const auto [col, row, cols, rows] = Extent(sequence);
        const auto after = Played(cols, rows, row * cols + col, sequence);
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(Played(cols, rows, row * cols + col, preferred), after);
        EXPECT_TRUE(Earlier(preferred, sequence));
        for (int from = 0; from < sequence.Length; ++from) {
            for (int length = 1; from + length <= sequence.Length; ++length) {
                if (length < sequence.Length) {
                    const StepSequence inside{
                        (sequence.Steps >> (2 * from)) & ((1U << (2 * length)) - 1), length};
                    EXPECT_FALSE(pruned.contains(inside.Packed())) << Letters(inside);
                }
            }
        }
        pruned.insert(sequence.Packed());
        codes.push_back(sequence.Packed());
    }
    const auto standard = PrunedSequenceCodes();
    EXPECT_TRUE(std::equal(codes.begin(), codes.end(), standard.begin(), standard.end()))
        << "regenerate src/solver/search/PrunedSequences.cpp with qx_move_pruning_bench";
    // The step back, and the shortest others: half of three turns round a square of four
    // cells the other way round.
    ASSERT_GE(found.size(), 6U);
    EXPECT_EQ(Letters(found[0].Pruned), "UD");
    EXPECT_EQ(Letters(found[3].Pruned), "DU");
    EXPECT_EQ(Letters(found[4].Pruned), "LURDLU");
    EXPECT_EQ(Letters(found[4].Preferred), "ULDRUL");
}

// The automaton rejects a path exactly when it ends in one of its sequences, checked against
// the sequences themselves for every path of up to eight steps and random longer ones; sets
// with one sequence inside another too.
TEST(MovePruning, RejectsThePathsThatEndInAPrunedSequence) {
    const auto check = [](const std::vector<StepSequence>& sequences, const MovePruning& pruning) {
        std::unordered_set<std::uint32_t> packed;
        int longest = 0;
        for (const StepSequence& sequence : sequences) {
            packed.insert(sequence.Packed());
            longest = std::max(longest, sequence.Length);
        }
        const auto endsInOne = [&](const std::vector<Step>& path) {
            StepSequence suffix;
            for (std::size_t at = path.size(); at > 0 && suffix.Length < longest; --at) {
                suffix = StepSequence{suffix.Steps << 2 | static_cast<std::uint32_t>(path[at - 1]),
                                      suffix.Length + 1};
                if (packed.contains(suffix.Packed())) {
                    return true;
                }
            }
            return false;
        };
        const auto walk = [&](const std::vector<Step>& path) {
            MovePruning::State state = MovePruning::Start;
            std::vector<Step> so_far;
            for (const Step step : path) {
                so_far.push_back(step);
                state = pruning.Next(state, step);
                ASSERT_EQ(state == MovePruning::Pruned, endsInOne(so_far)) << so_far.size();
                if (state == MovePruning::Pruned) {
                    return;
                }
                ASSERT_LT(state, pruning.StateCount());
            }
        };
        for (int length = 1; length <= 8; ++length) {
            for (std::uint32_t steps = 0; steps < 1U << (2 * length); ++steps) {
                std::vector<Step> path;
                for (int at = 0; at < length; ++at) {
                    path.push_back(static_cast<Step>((steps >> (2 * at)) & 3U));
                }
                walk(path);
            }
        }
        std::mt19937 random(77);
        for (int n = 0; n < 2000; ++n) {
            std::vector<Step> path;
            MovePruning::State state = MovePruning::Start;
            // Paths that the automaton lets through, as a search walks them, then one more step.
            while (path.size() < 60) {
                const auto step = static_cast<Step>(random() % 4);
                const MovePruning::State next = pruning.Next(state, step);
                path.push_back(step);
                if (next == MovePruning::Pruned) {
                    break;
                }
                state = next;
            }
            walk(path);
        }
    };
    const auto sequences = [](std::initializer_list<std::string_view> letters) {
        std::vector<StepSequence> all;
        for (const std::string_view each : letters) {
            all.push_back(FromLetters(each));
        }
        return all;
    };
    for (const auto& small :
         {sequences({"UD", "DU", "LR", "RL"}), sequences({"LRU", "R", "UULL"}),
          sequences({"DDD", "UDDDU", "LDDDL"}), sequences({"URDLUR", "ULDR", "RUL"})}) {
        check(small, MovePruning(small));
    }
    std::vector<StepSequence> standard;
    for (const std::uint32_t packed : PrunedSequenceCodes()) {
        standard.push_back(StepSequence::Unpacked(packed));
    }
    check(standard, MovePruning::Standard());
    EXPECT_EQ(MovePruning::Standard().Longest(), StepSequence::MaxSteps);
    EXPECT_EQ(MovePruning::UpTo(12).Longest(), 12);
    EXPECT_LT(MovePruning::UpTo(12).StateCount(), MovePruning::Standard().StateCount());
}

std::uint64_t Key(const Cells& cells, int count) {
    std::uint64_t key = 0;
    for (int cell = 0; cell < count; ++cell) {
        key = key << 4 | cells[static_cast<std::size_t>(cell)];
    }
    return key;
}

// The positions a depth-first search reaches from `start` within `depth` moves, through the
// automaton or, with none, leaving out only the step back; Nodes the moves it makes.
class Walk {
public:
    Walk(const Shape& shape, const MovePruning* pruning) : FShape(shape), FPruning(pruning) {}

    const std::unordered_set<std::uint64_t>& From(const Cells& start, int depth) {
        FCells = start;
        const int empty = static_cast<int>(
            std::find(FCells.begin(), FCells.begin() + FShape.CellCount(), 0) - FCells.begin());
        Descend(empty, MovePruning::Start, -1, depth);
        return FReached;
    }
    std::uint64_t Nodes() const { return FNodes; }

private:
    void Descend(int empty, MovePruning::State state, int cameFrom, int left) {
        FReached.insert(Key(FCells, FShape.CellCount()));
        if (left == 0) {
            return;
        }
        for (int from = 0; from < FShape.CellCount(); ++from) {
            if ((FShape.Neighbours(empty) >> from & 1U) == 0) {
                continue;
            }
            MovePruning::State next = MovePruning::Start;
            if (FPruning == nullptr) {
                if (from == cameFrom) {
                    continue;
                }
            } else {
                next = FPruning->Next(state, StepTo(empty, from, FShape.Cols()));
                if (next == MovePruning::Pruned) {
                    continue;
                }
            }
            ++FNodes;
            std::swap(FCells[static_cast<std::size_t>(empty)],
                      FCells[static_cast<std::size_t>(from)]);
            Descend(from, next, empty, left - 1);
            std::swap(FCells[static_cast<std::size_t>(empty)],
                      FCells[static_cast<std::size_t>(from)]);
        }
    }

    const Shape& FShape;
    const MovePruning* FPruning;
    Cells FCells{};
    std::unordered_set<std::uint64_t> FReached;
    std::uint64_t FNodes = 0;
};

// The positions within a few moves of random positions, found breadth first, are exactly those
// the automaton lets a depth-first search reach, with far fewer moves made than the search that
// leaves out the step back only.
// The automaton of the searches' plain setting rejects the step straight back, and nothing else,
// however long the path before it.
TEST(MovePruning, StepBackAloneRejectsTheStepStraightBack) {
    const MovePruning& back = MovePruning::StepBack();
    EXPECT_EQ(back.Longest(), 2);
    std::mt19937 random(78);
    MovePruning::State state = MovePruning::Start;
    std::optional<Step> last;
    for (int n = 0; n < 1000; ++n) {
        for (int step = 0; step < StepCount; ++step) {
            const bool straightBack = last && static_cast<Step>(step) == Backwards(*last);
            EXPECT_EQ(back.Next(state, static_cast<Step>(step)) == MovePruning::Pruned,
                      straightBack);
        }
        Step step = static_cast<Step>(random() % StepCount);
        while (last && step == Backwards(*last)) {
            step = static_cast<Step>(random() % StepCount);
        }
        state = back.Next(state, step);
        last = step;
    }
}

TEST(MovePruning, ReachesEveryPositionWithinTheDepthInFewerMoves) {
    std::mt19937 random(4242);
    for (const auto& [cols, rows, depth] :
         {std::tuple{3, 3, 20}, {4, 2, 24}, {2, 4, 24}, {4, 3, 18}, {3, 4, 18}, {4, 4, 16}}) {
        const Shape shape(cols, rows);
        for (int n = 0; n < 2; ++n) {
            SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
            const Cells start = test::RandomPosition(shape, random);
            std::unordered_set<std::uint64_t> within{Key(start, shape.CellCount())};
            std::deque<std::pair<Cells, int>> queue{{start, 0}};
            while (!queue.empty()) {
                auto [cells, moves] = queue.front();
                queue.pop_front();
                if (moves == depth) {
                    continue;
                }
                const int empty = static_cast<int>(
                    std::find(cells.begin(), cells.begin() + shape.CellCount(), 0) - cells.begin());
                for (int from = 0; from < shape.CellCount(); ++from) {
                    if ((shape.Neighbours(empty) >> from & 1U) != 0) {
                        Cells next = cells;
                        std::swap(next[static_cast<std::size_t>(empty)],
                                  next[static_cast<std::size_t>(from)]);
                        if (within.insert(Key(next, shape.CellCount())).second) {
                            queue.emplace_back(next, moves + 1);
                        }
                    }
                }
            }
            Walk pruned(shape, &MovePruning::Standard());
            Walk plain(shape, nullptr);
            EXPECT_EQ(pruned.From(start, depth), within);
            EXPECT_EQ(plain.From(start, depth), within);
            EXPECT_LT(pruned.Nodes(), plain.Nodes() * 7 / 10);
        }
    }
}

// Iterative deepening A* by the Manhattan distance through the automaton.
int PrunedDistance(const Shape& shape, Cells cells) {
    int distance = 0;
    int empty = 0;
    for (int cell = 0; cell < shape.CellCount(); ++cell) {
        const int tile = cells[static_cast<std::size_t>(cell)];
        empty = tile == 0 ? cell : empty;
        distance += tile == 0 ? 0 : shape.Distance(cell, tile - 1);
    }
    const MovePruning& pruning = MovePruning::Standard();
    int next = 0;
    const auto descend = [&](const auto& self, int at, int estimate, int moves, int bound,
                             MovePruning::State state) -> bool {
        if (estimate == 0) {
            return true;
        }
        for (int from = 0; from < shape.CellCount(); ++from) {
            if ((shape.Neighbours(at) >> from & 1U) == 0) {
                continue;
            }
            const MovePruning::State after = pruning.Next(state, StepTo(at, from, shape.Cols()));
            const int tile = cells[static_cast<std::size_t>(from)];
            const int moved =
                estimate - shape.Distance(from, tile - 1) + shape.Distance(at, tile - 1);
            if (after == MovePruning::Pruned) {
                continue;
            }
            if (moves + 1 + moved > bound) {
                next = std::min(next, moves + 1 + moved);
                continue;
            }
            std::swap(cells[static_cast<std::size_t>(at)], cells[static_cast<std::size_t>(from)]);
            const bool found = self(self, from, moved, moves + 1, bound, after);
            std::swap(cells[static_cast<std::size_t>(at)], cells[static_cast<std::size_t>(from)]);
            if (found) {
                return true;
            }
        }
        return false;
    };
    for (int bound = distance;; bound = next) {
        next = 1 << 20;
        if (descend(descend, empty, distance, 0, bound, MovePruning::Start)) {
            return bound;
        }
    }
}

// The shortest lengths of positions near the goal and farther, on boards of every width, are
// those of the reference search, which leaves out nothing but the step back.
TEST(MovePruning, ShortestLengthsAsWithoutIt) {
    std::mt19937 random(2012);
    for (const auto& [cols, rows, steps] : {std::tuple{2, 2, 5},
                                            {3, 3, 1},
                                            {3, 3, 2},
                                            {3, 3, 40},
                                            {3, 3, 60},
                                            {4, 4, 1},
                                            {4, 4, 3},
                                            {4, 4, 12},
                                            {4, 4, 30},
                                            {5, 3, 30},
                                            {3, 5, 30},
                                            {8, 2, 25},
                                            {2, 8, 25},
                                            {3, 2, 15},
                                            {6, 1, 4},
                                            {1, 5, 3}}) {
        const Shape shape(cols, rows);
        for (int n = 0; n < 3; ++n) {
            const Cells cells = test::RandomWalk(shape, steps, random);
            EXPECT_EQ(PrunedDistance(shape, cells), test::ReferenceDistance(shape, cells))
                << cols << "x" << rows << " after " << steps << " steps";
        }
    }
}

} // namespace
} // namespace qx::solver
