#include "search/IterativeDeepening.h"

#include "base/RunClaims.h"
#include "base/Solvability.h"
#include "base/WorkerPool.h"
#include "search/Searcher.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

namespace qx::solver {

namespace {

constexpr int Unbounded = Searcher::Unbounded;

// The work of a shared iteration is cut into pieces, so that the workers finish close together
// however unevenly the pieces turn out: about one for every so many of the nodes the iteration
// is expected to expand, five times as many as the one before it, and within these bounds per
// worker. Cutting costs a little for every piece.
constexpr std::uint64_t NodesPerPiece = 1000;
constexpr std::uint64_t FewestPiecesPerWorker = 8;
constexpr std::uint64_t MostPiecesPerWorker = 256;
// How often the observer hears of the nodes expanded during an iteration: a few times a second.
constexpr std::uint64_t ReportEvery = std::uint64_t{1} << 21;

// What the workers of a search share: the bound being tried, the total of nodes, which are also
// spent from the stop token's budget, and the observer, which hears from one worker at a time.
class SharedProgress {
public:
    SharedProgress(const SearchObserver& observer, const StopToken& stop)
        : FObserver(observer), FStop(stop) {}

    void Add(std::uint64_t nodes) {
        FStop.Spend(nodes);
        const std::uint64_t before = FNodes.fetch_add(nodes, std::memory_order_relaxed);
        if (FObserver && before / ReportEvery != (before + nodes) / ReportEvery) {
            Report();
        }
    }

    void Report() {
        if (FObserver) {
            const std::lock_guard lock(FMutex);
            FObserver(SearchStatus{FBound.load(std::memory_order_relaxed),
                                   FNodes.load(std::memory_order_relaxed),
                                   {}});
        }
    }

    void SetBound(int bound) { FBound.store(bound, std::memory_order_relaxed); }
    std::uint64_t Nodes() const { return FNodes.load(std::memory_order_relaxed); }

private:
    const SearchObserver& FObserver;
    const StopToken& FStop;
    std::atomic<int> FBound{0};
    std::atomic<std::uint64_t> FNodes{0};
    std::mutex FMutex;
};

// A position below the start from which one worker searches on: the tiles moved to reach it.
struct Piece {
    std::vector<std::uint8_t> Path;
    bool Goal = false; // the goal itself, reached above the depth of the pieces
};

// The iterations of one search, each by one worker or shared among the workers of a pool.
class IterativeDeepening {
public:
    IterativeDeepening(const Heuristic& heuristic, const Cells& cells,
                       const SearchSettings& settings)
        : FHeuristic(heuristic), FCells(cells), FSettings(settings),
          FPruning(settings.Pruning != nullptr ? *settings.Pruning : MovePruning::StepBack()),
          FMain(heuristic, FPruning), FProgress(settings.Observer, settings.Stop) {
        FMain.SetStart(cells);
    }

    Solution Run() {
        Solution solution;
        solution.StartEstimate = Heuristic::Estimate(FMain.Manhattan(), FMain.Sums());
        if (FMain.Manhattan() == 0) {
            return solution;
        }
        std::uint64_t lastIteration = 0;
        for (int bound = solution.StartEstimate; bound != Unbounded;) {
            FProgress.SetBound(bound);
            FProgress.Report();
            const std::uint64_t before = FProgress.Nodes();
            // Sharing pays even on iterations of a few thousand nodes (see
            // bench/solver_figures.md), so every iteration is shared.
            const bool share = FSettings.Pool != nullptr && FSettings.Pool->Size() > 1;
            std::optional<std::vector<std::uint8_t>> found =
                share ? SharedIteration(bound, lastIteration) : LoneIteration(bound);
            lastIteration = FProgress.Nodes() - before;
            if (found) {
                solution.Tiles = std::move(*found);
                break;
            }
            if (ShouldGiveUp()) {
                solution.Outcome = SearchOutcome::GaveUp;
                break;
            }
            // Every total beyond the bound is a lower bound on the length of the ways through
            // its position, so the shortest way is no shorter than the smallest of them. Where
            // a table's entries were cut down to fit its width, the estimate need not be
            // consistent, and that smallest total can lie more than two beyond the bound.
            bound = FNextBound;
        }
        solution.Nodes = FProgress.Nodes();
        return solution;
    }

private:
    // At the node limit, or told to stop.
    bool ShouldGiveUp() const {
        return (FSettings.NodeLimit != 0 && FProgress.Nodes() >= FSettings.NodeLimit) ||
               FSettings.Stop.ShouldStop();
    }

    std::optional<std::vector<std::uint8_t>> LoneIteration(int bound) {
        FMain.SetStart(FCells);
        const auto leave = [this] {
            FProgress.Add(FMain.TakeUncounted());
            return ShouldGiveUp();
        };
        const bool found = FMain.Search(0, MovePruning::Start, bound, leave);
        FProgress.Add(FMain.TakeUncounted());
        FNextBound = FMain.NextBound();
        if (found) {
            return FMain.Path();
        }
        return std::nullopt;
    }

    // Plays the moves of `piece` from the start on `searcher`.
    void Start(Searcher& searcher, const Piece& piece) const {
        searcher.SetStart(FCells);
        for (const std::uint8_t tile : piece.Path) {
            searcher.Move(searcher.CellOf(tile));
        }
    }

    // The positions at the smallest depth that gives enough pieces, in the order the search
    // would reach them, each cut below the bound as the search cuts; the goal, where it lies
    // above that depth, is a piece of its own in its place, so that a shortest way shorter
    // than that depth is found too.
    std::vector<Piece> Pieces(int bound, std::size_t wanted, int& nextBound) {
        std::vector<Piece> pieces(1);
        nextBound = Unbounded;
        for (int depth = 0; pieces.size() < wanted && depth < bound; ++depth) {
            std::vector<Piece> deeper;
            for (const Piece& piece : pieces) {
                if (piece.Goal) {
                    deeper.push_back(piece);
                    continue;
                }
                Start(FMain, piece);
                for (const auto& [from, goal] :
                     FMain.MovesWithin(depth, FMain.PruningState(), bound)) {
                    Piece next;
                    next.Path = piece.Path;
                    next.Path.push_back(FMain.TileOn(from));
                    next.Goal = goal;
                    deeper.push_back(std::move(next));
                }
                nextBound = std::min(nextBound, FMain.NextBound());
                FProgress.Add(FMain.TakeUncounted());
            }
            const bool grew = deeper.size() > pieces.size();
            pieces = std::move(deeper);
            if (!grew) {
                break;
            }
        }
        return pieces;
    }

    // The pieces are searched by the workers in turn. The first piece, in the order of the
    // pieces, whose search reaches the goal gives the way: the same way that one worker alone
    // would find. A worker stops a piece once an earlier one is known to reach the goal.
    std::optional<std::vector<std::uint8_t>> SharedIteration(int bound,
                                                             std::uint64_t lastIteration) {
        WorkerPool& pool = *FSettings.Pool;
        int nextBound = Unbounded;
        const std::uint64_t workers = pool.Size();
        const std::uint64_t wanted =
            std::clamp(lastIteration * 5 / NodesPerPiece, FewestPiecesPerWorker * workers,
                       MostPiecesPerWorker * workers);
        const std::vector<Piece> pieces =
            Pieces(bound, static_cast<std::size_t>(wanted), nextBound);
        RunClaims claims(pieces.size(), 1, pool, FSettings.Stop);
        std::atomic<std::size_t> first{pieces.size()}; // the first piece known to hold the goal
        std::mutex mutex;                              // guards the two below
        std::vector<std::uint8_t> firstPath;
        int workersNextBound = Unbounded;
        const auto search = [&](unsigned /*worker*/) {
            Searcher searcher(FHeuristic, FPruning);
            int ownNextBound = Unbounded;
            while (const std::optional<RunClaims::Run> claim = claims.Next()) {
                const auto n = static_cast<std::size_t>(claim->First);
                if (n >= first.load() || ShouldGiveUp()) {
                    break;
                }
                const Piece& piece = pieces[n];
                Start(searcher, piece);
                bool found = piece.Goal;
                if (!found) {
                    const auto leave = [&] {
                        FProgress.Add(searcher.TakeUncounted());
                        return first.load(std::memory_order_relaxed) < n || pool.JobFailing() ||
                               ShouldGiveUp();
                    };
                    found = searcher.Search(static_cast<int>(piece.Path.size()),
                                            searcher.PruningState(), bound, leave);
                    FProgress.Add(searcher.TakeUncounted());
                    ownNextBound = std::min(ownNextBound, searcher.NextBound());
                }
                if (found) {
                    const std::lock_guard lock(mutex);
                    if (n < first.load()) {
                        first = n;
                        firstPath = piece.Path;
                        firstPath.insert(firstPath.end(), searcher.Path().begin(),
                                         searcher.Path().end());
                    }
                    break;
                }
            }
            const std::lock_guard lock(mutex);
            workersNextBound = std::min(workersNextBound, ownNextBound);
        };
        // A stop ends the workers early; Run sees it and gives up.
        pool.RunOnAll(search);
        FNextBound = std::min(nextBound, workersNextBound);
        if (first.load() < pieces.size()) {
            return firstPath;
        }
        return std::nullopt;
    }

    const Heuristic& FHeuristic;
    Cells FCells; // the starting position, tile on each cell
    const SearchSettings& FSettings;
    const MovePruning& FPruning;
    // The caller's worker: it searches the lone iterations and cuts the shared ones into
    // pieces; the other workers of a shared iteration have searchers of their own.
    Searcher FMain;
    SharedProgress FProgress; // the bound being tried and the nodes of all iterations so far
    // After an iteration, the bound of the next: the smallest total beyond the bound that the
    // iteration saw, Unbounded when it saw none.
    int FNextBound = Unbounded;
};

} // namespace

Solution SolveOptimally(const Heuristic& heuristic, const Cells& cells,
                        const SearchSettings& settings) {
    const Shape& shape = heuristic.BoardShape();
    std::array<std::int32_t, MaxCells> values{};
    std::copy(cells.begin(), cells.end(), values.begin());
    if (!IsSolvable(shape.Cols(), shape.Rows(),
                    std::span(values.data(), static_cast<std::size_t>(shape.CellCount())))) {
        throw std::invalid_argument("arrangement without a solution");
    }
    return IterativeDeepening(heuristic, cells, settings).Run();
}

} // namespace qx::solver
