#include "SolverTestSupport.h"
#include "base/StopRequest.h"
#include "base/WorkerPool.h"
#include "search/IterativeDeepening.h"
#include "search/MovePruning.h"
#include "search/StepSequence.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <tuple>
#include <unordered_map>

namespace qx::solver {
namespace {

using test::ReferenceDistance;
using test::ReplayOnBoard;
using test::SharedHeuristic;

// The search's settings without the automaton of duplicate move sequences: only the move
// straight back is left out.
constexpr const MovePruning* Unpruned = nullptr;

std::uint64_t Key(const Shape& shape, const Cells& cells) {
    std::uint64_t key = 0;
    for (int cell = 0; cell < shape.CellCount(); ++cell) {
        key = key << 4 | cells[static_cast<std::size_t>(cell)];
    }
    return key;
}

// Every position reachable from the goal with its distance, by breadth-first search.
std::unordered_map<std::uint64_t, std::pair<Cells, int>> AllDistances(const Shape& shape) {
    std::unordered_map<std::uint64_t, std::pair<Cells, int>> distances;
    std::deque<Cells> queue{GoalCells(shape)};
    distances[Key(shape, queue.front())] = {queue.front(), 0};
    while (!queue.empty()) {
        const Cells cells = queue.front();
        queue.pop_front();
        const int distance = distances[Key(shape, cells)].second;
        int empty = 0;
        while (cells[static_cast<std::size_t>(empty)] != 0) {
            ++empty;
        }
        for (int cell = 0; cell < shape.CellCount(); ++cell) {
            if ((shape.Neighbours(empty) >> cell & 1U) == 0) {
                continue;
            }
            Cells next = cells;
            std::swap(next[static_cast<std::size_t>(empty)], next[static_cast<std::size_t>(cell)]);
            if (distances.try_emplace(Key(shape, next), next, distance + 1).second) {
                queue.push_back(next);
            }
        }
    }
    return distances;
}

// Solves `cells` and checks the solution: as short as `distance`, legal on the core's board and
// ending in the goal, and never overestimated by the heuristic on the way.
void ExpectOptimal(const Heuristic& heuristic, const Cells& cells, int distance) {
    const Shape& shape = heuristic.BoardShape();
    const Solution solution = SolveOptimally(heuristic, cells);
    ASSERT_EQ(static_cast<int>(solution.Tiles.size()), distance);
    const test::Replay replay = ReplayOnBoard(shape, cells, solution.Tiles);
    EXPECT_TRUE(replay.Legal);
    EXPECT_TRUE(replay.Solved);
    // Every position on an optimal path is exactly as far from the goal as the rest of it.
    Cells on = cells;
    for (std::size_t move = 0; move <= solution.Tiles.size(); ++move) {
        EXPECT_LE(heuristic.Estimate(on), distance - static_cast<int>(move));
        if (move == solution.Tiles.size()) {
            break;
        }
        const auto tile = std::find(on.begin(), on.end(), solution.Tiles[move]);
        const auto empty = std::find(on.begin(), on.begin() + shape.CellCount(), 0);
        std::iter_swap(tile, empty);
    }
}

TEST(SolveOptimally, EveryEightPuzzlePositionInItsBreadthFirstDistance) {
    const Shape shape(3, 3);
    const auto distances = AllDistances(shape);
    ASSERT_EQ(distances.size(), 181440U);
    const Heuristic& heuristic = SharedHeuristic(shape);
    int longest = 0;
    for (const auto& [key, entry] : distances) {
        const auto& [cells, distance] = entry;
        const Solution solution = SolveOptimally(heuristic, cells);
        ASSERT_EQ(static_cast<int>(solution.Tiles.size()), distance) << key;
        ASSERT_LE(heuristic.Estimate(cells), distance) << key;
        longest = std::max(longest, distance);
        // Replaying on the core's board is slow; every 61st position is enough for it.
        if (key % 61 == 0) {
            const test::Replay replay = ReplayOnBoard(shape, cells, solution.Tiles);
            ASSERT_TRUE(replay.Legal && replay.Solved) << key;
        }
    }
    EXPECT_EQ(longest, 31);
}

// Boards small enough to search exhaustively, every size of at most eight cells.
TEST(SolveOptimally, EveryPositionOfEveryBoardUpToEightCells) {
    for (int cols = 1; cols <= 8; ++cols) {
        for (int rows = 1; cols * rows <= 8; ++rows) {
            const Shape shape(cols, rows);
            const Heuristic& heuristic = SharedHeuristic(shape);
            for (const auto& [key, entry] : AllDistances(shape)) {
                SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
                ExpectOptimal(heuristic, entry.first, entry.second);
            }
        }
    }
}

TEST(SolveOptimally, FifteenPuzzlePositionsAsShortAsThePlainSearch) {
    const Shape shape(4, 4);
    const Heuristic& heuristic = SharedHeuristic(shape);
    std::mt19937 random(1107);
    for (int steps = 6; steps <= 40; steps += 2) {
        const Cells cells = test::RandomWalk(shape, steps, random);
        SCOPED_TRACE(steps);
        ExpectOptimal(heuristic, cells, ReferenceDistance(shape, cells));
    }
}

TEST(SolveOptimally, TwelveCellBoardsAsShortAsThePlainSearch) {
    std::mt19937 random(1207);
    for (const auto& [cols, rows] : {std::pair{3, 4}, {4, 3}, {2, 6}, {6, 2}, {2, 5}, {1, 12}}) {
        const Shape shape(cols, rows);
        const Heuristic& heuristic = SharedHeuristic(shape);
        for (int steps = 10; steps <= 40; steps += 10) {
            const Cells cells = test::RandomWalk(shape, steps, random);
            SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
            ExpectOptimal(heuristic, cells, ReferenceDistance(shape, cells));
        }
    }
}

// Far positions, beyond the plain search: the solution still has to be legal, to reach the
// goal and to be no longer than the heuristic allows at each step of it.
TEST(SolveOptimally, RandomFifteenPuzzlePositionsReachTheGoal) {
    const Shape shape(4, 4);
    const Heuristic& heuristic = SharedHeuristic(shape);
    std::mt19937 random(1511);
    for (int n = 0; n < 6; ++n) {
        const Cells cells = test::RandomPosition(shape, random);
        const Solution solution = SolveOptimally(heuristic, cells);
        const auto length = static_cast<int>(solution.Tiles.size());
        EXPECT_EQ(length % 2, solution.StartEstimate % 2);
        ExpectOptimal(heuristic, cells, length);
    }
}

// Two of the seventeen positions of the 15-puzzle that take 80 moves, the most any position
// takes (found by a complete breadth-first search; the list is published). A search whose bound
// skipped a level, or whose estimate was too high anywhere on the way, would return a
// different length. Both workers share the search, as in qx-solve.
TEST(SolveOptimally, HardestFifteenPuzzlePositionsTakeEightyMoves) {
    const std::vector<Cells> hardest = {
        {0, 12, 10, 13, 15, 11, 14, 9, 3, 7, 2, 5, 4, 8, 6, 1},
        {0, 12, 10, 13, 15, 11, 14, 9, 7, 8, 6, 2, 4, 3, 5, 1},
    };
    const Shape shape(4, 4);
    const Heuristic& heuristic = SharedHeuristic(shape);
    WorkerPool pool(2);
    SearchSettings settings;
    settings.Pool = &pool;
    for (const Cells& cells : hardest) {
        const Solution solution = SolveOptimally(heuristic, cells, settings);
        EXPECT_EQ(solution.Tiles.size(), 80U);
        const test::Replay replay = ReplayOnBoard(shape, cells, solution.Tiles);
        EXPECT_TRUE(replay.Legal && replay.Solved);
    }
}

// How the search goes, move by move, written plainly: iterative deepening over the same
// estimate, taken whole from Heuristic::ViewSums for every position, with the moves tried in
// the order of the cell the tile comes from, no move straight back, nor, given an automaton of
// duplicate move sequences, one it rejects, and the same totals kept for the next bound: the
// Manhattan distance alone when it already passes the bound, else the whole estimate, the
// largest of the views' sums.
class PlainSearch {
public:
    PlainSearch(const Heuristic& heuristic, const Cells& cells,
                const MovePruning* pruning = nullptr)
        : FHeuristic(heuristic), FShape(heuristic.BoardShape()), FCells(cells), FPruning(pruning) {}

    Solution Run() {
        Solution solution;
        solution.StartEstimate = FHeuristic.Estimate(FCells);
        if (Manhattan(FCells) == 0) {
            return solution;
        }
        for (int bound = solution.StartEstimate;; bound = FNext) {
            FNext = std::numeric_limits<int>::max();
            FPath.clear();
            if (Descend(0, -1, MovePruning::Start, bound)) {
                solution.Tiles = FPath;
                solution.Nodes = FNodes;
                return solution;
            }
        }
    }

private:
    int Manhattan(const Cells& cells) const {
        int manhattan = 0;
        for (int cell = 0; cell < FShape.CellCount(); ++cell) {
            const int tile = cells[static_cast<std::size_t>(cell)];
            manhattan += tile == 0 ? 0 : FShape.Distance(cell, FShape.GoalCell(tile));
        }
        return manhattan;
    }

    bool Descend(int moves, int cameFrom, MovePruning::State state, int bound) {
        ++FNodes;
        const int empty = static_cast<int>(
            std::find(FCells.begin(), FCells.begin() + FShape.CellCount(), 0) - FCells.begin());
        for (int from = 0; from < FShape.CellCount(); ++from) {
            if ((FShape.Neighbours(empty) >> from & 1U) == 0 || from == cameFrom) {
                continue;
            }
            MovePruning::State next = MovePruning::Start;
            if (FPruning != nullptr) {
                next = FPruning->Next(state, StepTo(empty, from, FShape.Cols()));
                if (next == MovePruning::Pruned) {
                    continue;
                }
            }
            std::swap(FCells[static_cast<std::size_t>(empty)],
                      FCells[static_cast<std::size_t>(from)]);
            const int manhattan = Manhattan(FCells);
            bool within = moves + 1 + manhattan <= bound;
            if (!within) {
                FNext = std::min(FNext, moves + 1 + manhattan);
            } else {
                Cells cellOf{};
                for (int cell = 0; cell < FShape.CellCount(); ++cell) {
                    cellOf[FCells[static_cast<std::size_t>(cell)]] =
                        static_cast<std::uint8_t>(cell);
                }
                const Heuristic::Sums sums = FHeuristic.ViewSums(cellOf);
                int largest = 0;
                for (int view = 0; view < FHeuristic.ViewCount(); ++view) {
                    largest = std::max(largest, sums[static_cast<std::size_t>(view)]);
                }
                if (moves + 1 + manhattan + 2 * largest > bound) {
                    FNext = std::min(FNext, moves + 1 + manhattan + 2 * largest);
                    within = false;
                }
            }
            if (within) {
                FPath.push_back(FCells[static_cast<std::size_t>(empty)]);
                if (manhattan == 0 || Descend(moves + 1, empty, next, bound)) {
                    return true;
                }
                FPath.pop_back();
            }
            std::swap(FCells[static_cast<std::size_t>(empty)],
                      FCells[static_cast<std::size_t>(from)]);
        }
        return false;
    }

    const Heuristic& FHeuristic;
    const Shape& FShape;
    Cells FCells;
    const MovePruning* FPruning;
    std::vector<std::uint8_t> FPath;
    int FNext = 0;
    std::uint64_t FNodes = 0;
};

// The positions the next tests take: a few of each size, near the goal and far from it.
std::vector<std::pair<Shape, Cells>> SamplePositions() {
    std::vector<std::pair<Shape, Cells>> positions;
    std::mt19937 random(2012);
    for (const auto& [cols, rows, steps] : {std::tuple{3, 3, 1},
                                            {3, 3, 2},
                                            {3, 3, 40},
                                            {3, 3, 60},
                                            {4, 4, 1},
                                            {4, 4, 3},
                                            {4, 4, 12},
                                            {4, 4, 30},
                                            {4, 4, 60},
                                            {4, 4, 200},
                                            {5, 3, 30},
                                            {5, 3, 200},
                                            {7, 2, 200},
                                            {8, 2, 25},
                                            {3, 2, 15}}) {
        const Shape shape(cols, rows);
        positions.emplace_back(shape, test::RandomWalk(shape, steps, random));
    }
    return positions;
}

// The search's own figures, the start estimate and the nodes expanded, are those of the plain
// search, with the automaton of duplicate move sequences and with the move back alone: a start
// estimate that left out a view, a move back that was not cut, an index that went astray as
// the tiles moved, a next bound taken otherwise, or the automaton's state lost on the way
// would show here.
TEST(SolveOptimally, StartEstimateAndNodesAsThePlainSearch) {
    bool reflectionCounted = false; // some position of the sample needs the reflected view
    for (const auto& [shape, cells] : SamplePositions()) {
        SCOPED_TRACE(std::to_string(shape.Cols()) + "x" + std::to_string(shape.Rows()));
        const Heuristic& heuristic = SharedHeuristic(shape);
        for (const MovePruning* pruning : {&MovePruning::Standard(), Unpruned}) {
            SearchSettings settings;
            settings.Pruning = pruning;
            const Solution solution = SolveOptimally(heuristic, cells, settings);
            const Solution plain = PlainSearch(heuristic, cells, pruning).Run();
            EXPECT_EQ(solution.StartEstimate, plain.StartEstimate);
            EXPECT_EQ(solution.Nodes, plain.Nodes) << (pruning != nullptr ? "pruned" : "");
            EXPECT_EQ(solution.Tiles, plain.Tiles);
        }
        Cells cellOf{};
        for (int cell = 0; cell < shape.CellCount(); ++cell) {
            cellOf[cells[static_cast<std::size_t>(cell)]] = static_cast<std::uint8_t>(cell);
        }
        const Heuristic::Sums sums = heuristic.ViewSums(cellOf);
        reflectionCounted = reflectionCounted || (shape.IsSquare() && sums[1] > sums[0]);
    }
    EXPECT_TRUE(reflectionCounted);
}

// The automaton of duplicate move sequences never rejects the first of the shortest ways in the
// searches' order, which is the way the search gives, and it only takes nodes from each
// iteration: the same solution, alone and shared, in no more nodes, and in far fewer over
// positions far from the goal.
TEST(SolveOptimally, TheAutomatonLeavesOutNodesNotSolutions) {
    std::vector<std::pair<Shape, Cells>> positions = SamplePositions();
    std::mt19937 random(7707);
    for (int n = 0; n < 4; ++n) {
        const Shape fifteen(4, 4);
        positions.emplace_back(fifteen, test::RandomPosition(fifteen, random));
    }
    WorkerPool two(2);
    std::uint64_t plainNodes = 0;
    std::uint64_t prunedNodes = 0;
    for (const auto& [shape, cells] : positions) {
        SCOPED_TRACE(std::to_string(shape.Cols()) + "x" + std::to_string(shape.Rows()));
        const Heuristic& heuristic = SharedHeuristic(shape);
        SearchSettings settings;
        settings.Pruning = Unpruned;
        const Solution plain = SolveOptimally(heuristic, cells, settings);
        settings.Pruning = &MovePruning::Standard();
        const Solution pruned = SolveOptimally(heuristic, cells, settings);
        settings.Pool = &two;
        const Solution shared = SolveOptimally(heuristic, cells, settings);
        EXPECT_EQ(pruned.Tiles, plain.Tiles);
        EXPECT_EQ(shared.Tiles, plain.Tiles);
        EXPECT_LE(pruned.Nodes, plain.Nodes);
        plainNodes += plain.Nodes;
        prunedNodes += pruned.Nodes;
    }
    EXPECT_LT(prunedNodes, plainNodes * 4 / 5);
}

// A search with what its observer heard: each bound as the observer first heard of it, with
// the nodes expanded by then.
struct ObservedSearch {
    Solution Result;
    std::vector<int> Bounds;
    std::vector<std::uint64_t> NodesBefore;
};

ObservedSearch SolveObserved(const Heuristic& heuristic, const Cells& cells,
                             SearchSettings settings) {
    ObservedSearch observed;
    settings.Observer = [&](const SearchStatus& status) {
        if (observed.Bounds.empty() || observed.Bounds.back() != status.Bound) {
            observed.Bounds.push_back(status.Bound);
            observed.NodesBefore.push_back(status.Nodes);
        }
    };
    observed.Result = SolveOptimally(heuristic, cells, settings);
    return observed;
}

// The observer hears each bound as its iteration starts: the start estimate first, then
// rising, the last one the length of the solution, alone or shared.
TEST(SolveOptimally, ObserverHearsEachBoundAsItsIterationStarts) {
    WorkerPool two(2);
    for (const auto& [shape, cells] : SamplePositions()) {
        SCOPED_TRACE(std::to_string(shape.Cols()) + "x" + std::to_string(shape.Rows()));
        for (WorkerPool* pool : {static_cast<WorkerPool*>(nullptr), &two}) {
            SearchSettings settings;
            settings.Pool = pool;
            const ObservedSearch observed = SolveObserved(SharedHeuristic(shape), cells, settings);
            const Solution& solution = observed.Result;
            if (solution.Tiles.empty()) {
                EXPECT_TRUE(observed.Bounds.empty()); // the goal: no iteration
                continue;
            }
            ASSERT_FALSE(observed.Bounds.empty());
            EXPECT_EQ(observed.Bounds.front(), solution.StartEstimate);
            EXPECT_TRUE(std::ranges::is_sorted(observed.Bounds));
            EXPECT_EQ(observed.Bounds.back(), static_cast<int>(solution.Tiles.size()));
        }
    }
}

// Shared among workers, the search returns the very solution it finds alone, on positions
// nearer the goal than the depth at which the work is cut as well as far ones, after the
// same iterations: each shared iteration takes the same next bound as a lone one.
TEST(SolveOptimally, SharedAmongWorkersAsAlone) {
    WorkerPool two(2);
    WorkerPool three(3);
    for (const auto& [shape, cells] : SamplePositions()) {
        SCOPED_TRACE(std::to_string(shape.Cols()) + "x" + std::to_string(shape.Rows()));
        const Heuristic& heuristic = SharedHeuristic(shape);
        const ObservedSearch alone = SolveObserved(heuristic, cells, {});
        for (WorkerPool* pool : {&two, &three}) {
            SearchSettings settings;
            settings.Pool = pool;
            const ObservedSearch shared = SolveObserved(heuristic, cells, settings);
            EXPECT_EQ(shared.Result.Tiles, alone.Result.Tiles) << pool->Size() << " workers";
            EXPECT_EQ(shared.Result.StartEstimate, alone.Result.StartEstimate);
            EXPECT_EQ(shared.Bounds, alone.Bounds) << pool->Size() << " workers";
        }
    }
    // The first iterations on an 80-move position end above the depth at which the work is
    // cut, so that the totals seen there alone give the next bound. As far as a node limit
    // lets the searches go, they try the same bounds.
    const Shape fifteen(4, 4);
    const Cells hardest{0, 12, 10, 13, 15, 11, 14, 9, 3, 7, 2, 5, 4, 8, 6, 1};
    SearchSettings limited;
    limited.NodeLimit = 200'000;
    const ObservedSearch alone = SolveObserved(SharedHeuristic(fifteen), hardest, limited);
    for (WorkerPool* pool : {&two, &three}) {
        limited.Pool = pool;
        const ObservedSearch shared = SolveObserved(SharedHeuristic(fifteen), hardest, limited);
        EXPECT_EQ(shared.Result.Outcome, SearchOutcome::GaveUp) << pool->Size() << " workers";
        const auto both =
            static_cast<std::ptrdiff_t>(std::min(shared.Bounds.size(), alone.Bounds.size()));
        ASSERT_GE(both, 3);
        EXPECT_TRUE(
            std::equal(shared.Bounds.begin(), shared.Bounds.begin() + both, alone.Bounds.begin()))
            << pool->Size() << " workers";
    }
}

// With a node limit, a search that would go further gives up with no tiles, alone or shared,
// soon after the limit; one that needs fewer nodes answers as without it.
TEST(SolveOptimally, GivesUpAtItsNodeLimit) {
    const Shape shape(4, 4);
    const Heuristic& heuristic = SharedHeuristic(shape);
    std::mt19937 random(4404);
    Cells cells = test::RandomPosition(shape, random);
    Solution whole = SolveOptimally(heuristic, cells);
    for (int tries = 0; tries < 100 && whole.Nodes < 100'000; ++tries) {
        cells = test::RandomPosition(shape, random);
        whole = SolveOptimally(heuristic, cells);
    }
    ASSERT_GE(whole.Nodes, 100'000U);
    WorkerPool two(2);
    for (WorkerPool* pool : {static_cast<WorkerPool*>(nullptr), &two}) {
        SearchSettings settings;
        settings.Pool = pool;
        settings.NodeLimit = 30'000;
        const Solution cut = SolveOptimally(heuristic, cells, settings);
        EXPECT_EQ(cut.Outcome, SearchOutcome::GaveUp);
        EXPECT_TRUE(cut.Tiles.empty());
        EXPECT_GE(cut.Nodes, settings.NodeLimit);
        EXPECT_LT(cut.Nodes, whole.Nodes);
        settings.NodeLimit = whole.Nodes * 2;
        const Solution within = SolveOptimally(heuristic, cells, settings);
        EXPECT_EQ(within.Outcome, SearchOutcome::Found);
        EXPECT_EQ(within.Tiles, whole.Tiles);
    }
}

// The limit holds at its exact count: a search that has expanded exactly the limit's nodes when
// an iteration ends gives up there; with one node more to go it goes on.
TEST(SolveOptimally, NodeLimitAtItsExactCount) {
    const Shape shape(4, 4);
    const Heuristic& heuristic = SharedHeuristic(shape);
    std::mt19937 random(5505);
    ObservedSearch whole;
    Cells cells{};
    while (whole.Bounds.size() < 3) {
        cells = test::RandomWalk(shape, 50, random);
        whole = SolveObserved(heuristic, cells, {});
    }
    // The nodes expanded when the iteration before the last ended.
    const std::uint64_t atEnd = whole.NodesBefore[whole.NodesBefore.size() - 1];
    ASSERT_GT(atEnd, 0U);
    for (const auto& [limit, givesUpThere] : {std::pair{atEnd, true}, {atEnd + 1, false}}) {
        SearchSettings settings;
        settings.NodeLimit = limit;
        const Solution cut = SolveOptimally(heuristic, cells, settings);
        if (givesUpThere) {
            EXPECT_EQ(cut.Outcome, SearchOutcome::GaveUp);
            EXPECT_TRUE(cut.Tiles.empty());
            EXPECT_EQ(cut.Nodes, atEnd);
        } else {
            EXPECT_GT(cut.Nodes, atEnd);
        }
    }
}

// A stop request, here raised as the first iteration starts, makes the search give up, alone or
// shared.
TEST(SolveOptimally, GivesUpOnAStopRequest) {
    const Shape shape(4, 4);
    std::mt19937 random(6606);
    const Cells cells = test::RandomPosition(shape, random);
    for (const unsigned workers : {1U, 2U}) {
        WorkerPool pool(workers);
        StopRequest stop;
        SearchSettings settings;
        settings.Pool = &pool;
        settings.Stop = StopToken(stop);
        settings.Observer = [&](const SearchStatus& /*status*/) { stop.Raise(); };
        const Solution stopped = SolveOptimally(SharedHeuristic(shape), cells, settings);
        EXPECT_EQ(stopped.Outcome, SearchOutcome::GaveUp) << workers << " workers";
        EXPECT_TRUE(stopped.Tiles.empty());
    }
}

TEST(SolveOptimally, RefusesAnArrangementWithoutSolution) {
    const Shape shape(3, 3);
    Cells cells = GoalCells(shape);
    std::swap(cells[0], cells[1]);
    EXPECT_THROW(SolveOptimally(SharedHeuristic(shape), cells), std::invalid_argument);
}

} // namespace
} // namespace qx::solver
