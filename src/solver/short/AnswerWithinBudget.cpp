#include "short/AnswerWithinBudget.h"

#include "search/BestFirstSearch.h"
#include "search/Position.h"
#include "search/WaySearch.h"
#include "short/PathShortening.h"
#include "short/StagedWay.h"

#include <array>
#include <utility>

namespace qx::solver {

namespace {

// The shares of the budget, in twentieths, by the end of which each search stops: the one for
// a shortest solution, then those of falling weights, which find ways near the shortest for
// positions near the goal and nothing for the others. The way in stages follows, whatever the
// time left, and the best way found is shortened until the budget is spent.
constexpr int Twentieths = 20;
constexpr int ProofEnd = 3;
constexpr int WeightedEnd = 6;

// The weights of those searches, in tenths: each looks only for ways shorter than the best
// found before it.
constexpr std::array<int, 3> FallingWeights{20, 15, 12};
// The most positions each of them keeps: about 80 MB.
constexpr std::uint64_t WeightedNodes = 2'000'000;

// The pieces of a way shortened, tried in turn while the budget lasts: short pieces first,
// which are cheap and take out most of what the stages waste, then longer ones.
constexpr std::array<ShorteningLimits, 4> Shortenings{{
    {.Window = 16, .NodeLimit = 100'000, .Stop = {}},
    {.Window = 24, .NodeLimit = 300'000, .Stop = {}},
    {.Window = 36, .NodeLimit = 1'000'000, .Stop = {}},
    {.Window = 48, .NodeLimit = 1'000'000, .Stop = {}},
}};

// Tells the observer which stage the work is at. The searches within a stage report bounds of
// their own part only, which do not bound the answer: the stage is told in their place.
class StageTeller {
public:
    explicit StageTeller(const SearchObserver& observer) : FObserver(observer) {}

    void Enter(AnswerStage stage, int moves = 0) {
        FStage = stage;
        FMoves = moves;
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
            FObserver(SearchStatus{0, nodes, FStage, FMoves});
        }
    }

    const SearchObserver& FObserver;
    AnswerStage FStage = AnswerStage::None;
    int FMoves = 0;
};

// The shortest way from `start` to the goal where the search finds it before `until` says stop.
WaySearchResult Shortest(const Position& start, const StopToken& until, StageTeller& teller) {
    teller.Enter(AnswerStage::ProvingShortest);
    return FindWay(start, Position::Goal(start.Cols(), start.Rows()),
                   {.Stop = until, .Observer = [&teller](const SearchStatus& status) {
                        teller.Enter(AnswerStage::ProvingShortest, status.Bound);
                    }});
}

// The shortest of the ways from `start` that the searches of FallingWeights find before `until`
// says stop, each looking for one shorter than the one before; empty when the first finds none.
std::vector<int> Weighted(const Position& start, const StopToken& until, StageTeller& teller,
                          std::uint64_t& nodes) {
    std::vector<int> way;
    for (const int weight : FallingWeights) {
        if (way.empty()) {
            teller.Enter(AnswerStage::Searching);
        } else {
            teller.Enter(AnswerStage::SearchingShorter, static_cast<int>(way.size()));
        }
        const WaySearchResult shorter =
            FindWayBestFirst(start, Position::Goal(start.Cols(), start.Rows()),
                             {.WeightTenths = weight,
                              .Below = static_cast<int>(way.size()),
                              .NodeLimit = WeightedNodes,
                              .Stop = until,
                              .Observer = teller.Relay()});
        nodes += shorter.Nodes;
        if (shorter.Outcome != SearchOutcome::Found) {
            break;
        }
        way = shorter.Tiles;
    }
    return way;
}

// `way` from `start`, its pieces shortened by the searches of Shortenings until `until` says
// stop, or until it is as short as `lowerBound`.
std::vector<int> Shortened(const Position& start, std::vector<int> way, int lowerBound,
                           const StopToken& until, StageTeller& teller, std::uint64_t& nodes) {
    for (ShorteningLimits limits : Shortenings) {
        if (until.ShouldStop() || static_cast<int>(way.size()) <= lowerBound) {
            break;
        }
        teller.Enter(AnswerStage::Shortening, static_cast<int>(way.size()));
        limits.Stop = until;
        way = ShortenPath(start, std::move(way), limits, nodes);
    }
    return way;
}

} // namespace

Answer AnswerWithinBudget(int cols, int rows, std::span<const std::int32_t> cells,
                          const SolveContext& context, const StopToken& budget) {
    const auto share = [&](int twentieths) { return budget.Share(twentieths, Twentieths); };
    const Position start(cols, rows, cells);
    StageTeller teller(context.Observer);
    Answer answer;

    const WaySearchResult proof = Shortest(start, share(ProofEnd), teller);
    answer.Nodes = proof.Nodes;
    if (proof.Outcome == SearchOutcome::Found) {
        answer.Tiles = proof.Tiles;
        answer.LowerBound = static_cast<int>(answer.Tiles.size());
        return answer;
    }
    answer.LowerBound = proof.LowerBound;

    std::vector<int> way = Weighted(start, share(WeightedEnd), teller, answer.Nodes);
    if (way.empty() || static_cast<int>(way.size()) > answer.LowerBound) {
        teller.Enter(AnswerStage::InStages);
        const SolveContext inner{context.Tables, context.Pool, teller.Relay(), context.Stop};
        std::vector<int> staged = StagedWay(start, inner, share(Twentieths), answer.Nodes);
        if (way.empty() || staged.size() < way.size()) {
            way = std::move(staged);
        }
        way = Shortened(start, std::move(way), answer.LowerBound, share(Twentieths), teller,
                        answer.Nodes);
    }
    answer.Tiles = std::move(way);
    return answer;
}

} // namespace qx::solver
