#include "short/ShortSolver.h"

#include "Plural.h"
#include "search/BestFirstSearch.h"
#include "search/Position.h"
#include "search/WaySearch.h"
#include "short/PathShortening.h"
#include "short/StagedWay.h"

#include <array>
#include <string>
#include <utility>

namespace qx::solver {

namespace {

using Clock = std::chrono::steady_clock;

// The shares of the budget, in twentieths, by the end of which each search stops: the one for
// a shortest solution, then those of falling weights, which find ways near the shortest for
// positions near the goal and nothing for the others. The way in stages follows, whatever the
// time left, and the best way found is shortened until the budget is spent.
constexpr int Twentieths = 20;
constexpr int ProofEnd = 3;
constexpr int WeighedEnd = 6;

// The weights of those searches, in tenths: each looks only for ways shorter than the best
// found before it.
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

// The shortest way from `start` to the goal where the search finds it by `until`.
WaySearchResult Shortest(const Position& start, Deadline until, StageTeller& teller) {
    teller.Enter("поиск кратчайшего");
    return FindWay(start, Position::Goal(start.Cols(), start.Rows()),
                   {.Until = until, .Observer = [&teller](const SearchStatus& status) {
                        teller.Enter("поиск кратчайшего: ходов не меньше " +
                                     std::to_string(status.Bound));
                    }});
}

// The shortest of the ways from `start` that the searches of FallingWeights find by `until`,
// each looking for one shorter than the one before; empty when the first finds none.
std::vector<int> Weighed(const Position& start, Deadline until, StageTeller& teller,
                         std::uint64_t& nodes) {
    std::vector<int> way;
    for (const int weight : FallingWeights) {
        teller.Enter(way.empty() ? "поиск решения"
                                 : "поиск более короткого решения, сейчас " +
                                       MovesText(static_cast<std::int64_t>(way.size())));
        const WaySearchResult shorter =
            FindWayBestFirst(start, Position::Goal(start.Cols(), start.Rows()),
                             {.WeightTenths = weight,
                              .Below = static_cast<int>(way.size()),
                              .MaxNodes = WeighedNodes,
                              .Until = until,
                              .Observer = teller.Relay()});
        nodes += shorter.Nodes;
        if (shorter.Outcome != SearchOutcome::Found) {
            break;
        }
        way = shorter.Tiles;
    }
    return way;
}

// `way` from `start`, its pieces shortened by the searches of Shortenings until `until`, or
// until it is as short as `lowerBound`.
std::vector<int> Shortened(const Position& start, std::vector<int> way, int lowerBound,
                           Deadline until, StageTeller& teller, std::uint64_t& nodes) {
    for (ShorteningLimits limits : Shortenings) {
        if (Clock::now() >= until || static_cast<int>(way.size()) <= lowerBound) {
            break;
        }
        teller.Enter("сокращение решения: " + MovesText(static_cast<std::int64_t>(way.size())));
        limits.Until = until;
        way = ShortenPath(start, std::move(way), limits, nodes);
    }
    return way;
}

} // namespace

Answer SolveShort(int cols, int rows, std::span<const std::int32_t> cells,
                  const SolveContext& context) {
    const Clock::time_point began = Clock::now();
    const auto share = [&](int twentieths) {
        return began + context.Budget * twentieths / Twentieths;
    };
    const Position start(cols, rows, cells);
    StageTeller teller(context.Observer);
    Answer answer;

    const WaySearchResult proof = Shortest(start, share(ProofEnd), teller);
    answer.Nodes = proof.Nodes;
    if (proof.Outcome == SearchOutcome::Found) {
        answer.Tiles = proof.Tiles;
        return answer;
    }
    answer.LowerBound = proof.LowerBound;

    std::vector<int> way = Weighed(start, share(WeighedEnd), teller, answer.Nodes);
    if (way.empty() || static_cast<int>(way.size()) > answer.LowerBound) {
        teller.Enter("решение по частям");
        const SolveContext inner{context.Tables, context.Pool, teller.Relay(), context.Budget};
        std::vector<int> staged = StagedWay(start, inner, share(Twentieths), answer.Nodes);
        if (way.empty() || staged.size() < way.size()) {
            way = std::move(staged);
        }
        way = Shortened(start, std::move(way), answer.LowerBound, share(Twentieths), teller,
                        answer.Nodes);
    }
    answer.Tiles = std::move(way);
    answer.Shortest = static_cast<int>(answer.Tiles.size()) <= answer.LowerBound;
    return answer;
}

} // namespace qx::solver
