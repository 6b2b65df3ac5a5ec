#include "short/ShortSolver.h"

#include "Plural.h"
#include "search/BestFirstSearch.h"
#include "search/Position.h"
#include "search/WaySearch.h"
#include "short/PathShortening.h"
#include "short/StagedWay.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace qx::solver {

namespace {

using Clock = std::chrono::steady_clock;

// The shares of the budget, in twentieths, by the end of which each stage stops: the search
// for a shortest solution, then searches of falling weights, which find ways near the shortest
// for positions near the goal and nothing for the others, then the shortening of the best way.
constexpr int Twentieths = 20;
constexpr int ProofEnd = 5;
constexpr int WeighedEnd = 9;

// The weights of the searches after the one for a shortest solution, in tenths: each looks
// only for ways shorter than the best found before it.
constexpr std::array<int, 3> FallingWeights{20, 15, 12};
// The most positions each of them keeps: about 80 MB.
constexpr std::uint64_t WeighedNodes = 2'000'000;

// The pieces of a way shortened, tried in turn while the budget lasts: short pieces first,
// which are cheap and take out most of what the stages waste, then longer ones.
constexpr std::array<ShorteningLimits, 4> Shortenings{{
    {.Window = 16, .MaxNodes = 100'000},
    {.Window = 24, .MaxNodes = 300'000},
    {.Window = 36, .MaxNodes = 1'000'000},
    {.Window = 48, .MaxNodes = 1'000'000},
}};

// Tells the observer which stage the work is at. The searches within a stage report bounds of
// their own part only, which do not bound the answer: the stage is told in their place.
class StageTeller {
public:
    explicit StageTeller(const SearchObserver& observer) : FObserver(observer) {}

    void Enter(std::string stage) {
        FStage = std::move(stage);
        Tell(0);
    }

    // An observer for the searches of the current stage.
    SearchObserver Relay() const {
        if (!FObserver) {
            return {};
        }
        return [this](const SearchStatus& status) { Tell(status.Nodes); };
    }

private:
    void Tell(std::uint64_t nodes) const {
        if (FObserver) {
            FObserver(SearchStatus{0, nodes, FStage});
        }
    }

    const SearchObserver& FObserver;
    std::string FStage;
};

} // namespace

Answer SolveShort(int cols, int rows, std::span<const std::int32_t> cells,
                  const SolveContext& context) {
    const Clock::time_point began = Clock::now();
    const Deadline until = began + context.Budget;
    const Position start(cols, rows, cells);
    StageTeller teller(context.Observer);
    Answer answer;

    const auto share = [&](int twentieths) {
        return began + context.Budget * twentieths / Twentieths;
    };
    const Position goal = Position::Goal(cols, rows);
    teller.Enter("поиск кратчайшего");
    const WaySearchLimits proofLimits{
        .Until = share(ProofEnd),
        .Observer =
            [&](const SearchStatus& status) {
                teller.Enter("поиск кратчайшего: ходов не меньше " + std::to_string(status.Bound));
            },
    };
    const WaySearchResult proof = FindWay(start, goal, proofLimits);
    answer.Nodes = proof.Nodes;
    if (proof.Outcome == SearchOutcome::Found) {
        answer.Tiles = proof.Tiles;
        return answer;
    }
    answer.LowerBound = proof.LowerBound;

    std::optional<std::vector<int>> best;
    for (const int weight : FallingWeights) {
        teller.Enter(best ? "сокращение решения: " +
                                MovesText(static_cast<std::int64_t>(best->size()))
                          : "поиск решения");
        const WaySearchResult weighed =
            FindWayBestFirst(start, goal,
                             {.WeightTenths = weight,
                              .Below = best ? static_cast<int>(best->size()) : 0,
                              .MaxNodes = WeighedNodes,
                              .Until = share(WeighedEnd),
                              .Observer = teller.Relay()});
        answer.Nodes += weighed.Nodes;
        if (weighed.Outcome != SearchOutcome::Found) {
            break;
        }
        best = weighed.Tiles;
    }

    if (!best) {
        teller.Enter("решение по частям");
        const SolveContext inner{context.Tables, context.Pool, teller.Relay(), context.Budget};
        best = StagedWay(start, inner, until, answer.Nodes);
    }
    std::vector<int> way = std::move(*best);
    for (ShorteningLimits limits : Shortenings) {
        if (Clock::now() >= until || static_cast<int>(way.size()) <= answer.LowerBound) {
            break;
        }
        teller.Enter("сокращение решения: " + MovesText(static_cast<std::int64_t>(way.size())));
        limits.Until = until;
        way = ShortenPath(start, std::move(way), limits, answer.Nodes);
    }
    answer.Tiles = std::move(way);
    answer.Shortest = static_cast<int>(answer.Tiles.size()) <= answer.LowerBound;
    return answer;
}

} // namespace qx::solver
