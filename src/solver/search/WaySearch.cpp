#include "search/WaySearch.h"

#include "search/ConflictBoard.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace qx::solver {

namespace {

constexpr int Unbounded = std::numeric_limits<int>::max();
constexpr int PlainWeight = 10; // tenths: the estimate counts as it is
// How often the search looks at its limits, and tells its observer.
constexpr std::uint64_t CheckEvery = std::uint64_t{1} << 12;
constexpr std::uint64_t ReportEvery = std::uint64_t{1} << 22;

// An iterative deepening A* over a ConflictBoard.
class WaySearcher {
public:
    WaySearcher(const Position& from, const Position& to, const WaySearchLimits& limits)
        : FBoard(from, to), FLimits(limits),
          FPruning(limits.Pruning != nullptr ? *limits.Pruning : MovePruning::StepBack()),
          FBelow(limits.Below > 0 ? limits.Below : Unbounded) {
        if (limits.WeightTenths < PlainWeight) {
            throw std::invalid_argument("a weight below one");
        }
    }

    WaySearchResult Run() {
        WaySearchResult result;
        const int start = FBoard.Estimate();
        result.LowerBound = start;
        if (start == 0) {
            result.Outcome = SearchOutcome::Found;
            return result;
        }
        if (FLimits.Stop.ShouldStop()) {
            result.Outcome = SearchOutcome::GaveUp;
            return result;
        }
        FBound = Weighted(0, start);
        while (true) {
            if (FLimits.WeightTenths == PlainWeight) {
                result.LowerBound = FBound / PlainWeight;
            }
            Report(result.LowerBound);
            FNext = Unbounded;
            if (Descend(0, MovePruning::Start)) {
                result.Outcome = SearchOutcome::Found;
                result.Tiles = FPath;
                break;
            }
            if (FStopped) {
                result.Outcome = SearchOutcome::GaveUp;
                break;
            }
            if (FNext == Unbounded) {
                result.Outcome = SearchOutcome::NoWay;
                result.LowerBound = std::max(result.LowerBound, FBelow);
                break;
            }
            FBound = FNext;
        }
        FLimits.Stop.Spend(FNodes - FSpent);
        result.Nodes = FNodes;
        return result;
    }

private:
    // The order of the positions: moves made and the weighted estimate, in tenths of a move.
    int Weighted(int moves, int estimate) const {
        return PlainWeight * moves + FLimits.WeightTenths * estimate;
    }

    bool OverLimits() {
        if (FLimits.NodeLimit != 0 && FNodes >= FLimits.NodeLimit) {
            return true;
        }
        if (FNodes % ReportEvery == 0) {
            Report(FBound / PlainWeight);
        }
        FLimits.Stop.Spend(FNodes - FSpent);
        FSpent = FNodes;
        return FLimits.Stop.ShouldStop();
    }

    void Report(int lowerBound) const {
        if (FLimits.Observer) {
            FLimits.Observer(
                SearchStatus{FLimits.WeightTenths == PlainWeight ? lowerBound : 0, FNodes, {}});
        }
    }

    // Searches on from the position reached in `moves` moves along a path that left the
    // automaton in `state`. The moves that bring a tile closer to its target are tried first:
    // with a weight above one they find a way sooner. That the automaton's order of the moves
    // is another does not matter to what it leaves out: of the shortest ways to a position, the
    // first in its order holds no sequence it rejects, whatever order they are tried in.
    bool Descend(int moves, MovePruning::State state) {
        if (++FNodes % CheckEvery == 0 && OverLimits()) {
            FStopped = true;
        }
        if (FStopped) {
            return false;
        }
        const int empty = FBoard.EmptyCell();
        std::array<std::uint8_t, 4> order{};
        std::array<MovePruning::State, 4> next{};
        std::size_t count = 0;
        for (const bool closer : {true, false}) {
            for (const std::uint8_t from : FBoard.Around(empty)) {
                if (FBoard.MoveBringsCloser(from) != closer) {
                    continue;
                }
                const MovePruning::State after =
                    FPruning.Next(state, StepTo(empty, from, FBoard.Cols()));
                if (after != MovePruning::Pruned) {
                    order[count] = from;
                    next[count++] = after;
                }
            }
        }
        for (std::size_t n = 0; n < count; ++n) {
            ConflictBoard::Saved saved;
            FBoard.Apply(order[n], saved);
            const int estimate = FBoard.Estimate();
            if (moves + 1 + estimate < FBelow) {
                const int weighted = Weighted(moves + 1, estimate);
                if (weighted > FBound) {
                    FNext = std::min(FNext, weighted);
                } else {
                    FPath.push_back(FBoard.TileAt(empty));
                    if (estimate == 0 || Descend(moves + 1, next[n])) {
                        return true;
                    }
                    FPath.pop_back();
                }
            }
            FBoard.Undo(saved);
        }
        return false;
    }

    ConflictBoard FBoard;
    const WaySearchLimits& FLimits;
    const MovePruning& FPruning;
    int FBelow;
    std::vector<int> FPath; // the tiles pressed from the start to the position
    int FBound = 0;         // the iteration's bound on Weighted
    int FNext = Unbounded;  // the least Weighted beyond the bound seen in the iteration
    std::uint64_t FNodes = 0;
    std::uint64_t FSpent = 0; // of FNodes, those counted into the stop token's budget
    bool FStopped = false;
};

} // namespace

WaySearchResult FindWay(const Position& from, const Position& to, const WaySearchLimits& limits) {
    return WaySearcher(from, to, limits).Run();
}

int ConflictEstimate(const Position& from, const Position& to) {
    return ConflictBoard(from, to).Estimate();
}

} // namespace qx::solver
