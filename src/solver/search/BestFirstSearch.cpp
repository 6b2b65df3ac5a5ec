#include "search/BestFirstSearch.h"

#include "search/BestFirstEngine.h"
#include "search/ConflictBoard.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>

namespace qx::solver {

namespace {

constexpr int PlainWeight = 10; // tenths: the estimate counts as it is
// How often the search looks at its limits, and tells its observer.
constexpr std::uint64_t CheckEvery = std::uint64_t{1} << 12;
constexpr std::uint64_t ReportEvery = std::uint64_t{1} << 20;
// A position expanded here takes about five times as long as one of the depth-first search,
// whose positions a work budget counts (bench/short_figures.md): it counts as five, so that a
// share of the work stays about that share of the time.
constexpr std::uint64_t WorkPerPosition = 5;

// A random word for each tile on each cell; a position's hash is the exclusive or of those of
// its tiles, so a move changes it by two words.
using TileCellWords = std::array<std::array<std::uint64_t, MaxGridCells>, MaxGridCells>;
const TileCellWords& HashWords() {
    static const TileCellWords words = [] {
        TileCellWords made{};
        std::mt19937_64 random(MaxGridCells);
        for (auto& ofTile : made) {
            std::ranges::generate(ofTile, std::ref(random));
        }
        return made;
    }();
    return words;
}

class BestFirstSearcher {
public:
    BestFirstSearcher(const Position& from, const Position& to, const WaySearchLimits& limits)
        : FStart(from, to), FBoard(FStart), FLimits(limits),
          FBelow(limits.Below > 0 ? limits.Below : std::numeric_limits<int>::max()),
          FWords(HashWords()) {
        if (limits.WeightTenths < PlainWeight) {
            throw std::invalid_argument("a weight below one");
        }
        for (int cell = 0; cell < FStart.CellCount(); ++cell) {
            FStartHash ^= Word(FStart.TileAt(cell), cell);
        }
    }

    WaySearchResult Run() {
        WaySearchResult result;
        result.LowerBound = FStart.Estimate();
        if (result.LowerBound == 0) {
            result.Outcome = SearchOutcome::Found;
            return result;
        }
        if (result.LowerBound >= FBelow) {
            result.Outcome = SearchOutcome::NoWay;
            return result;
        }
        if (FLimits.Stop.ShouldStop()) {
            result.Outcome = SearchOutcome::GaveUp;
            return result;
        }
        Reach({FStartHash, Engine::NoParent, 0, 0, FStart.Estimate()});
        Follow(0);
        result.Outcome = SearchOutcome::NoWay;
        const auto priorityOf = [this](const Node& node) {
            return Priority(node.Moves, node.Estimate);
        };
        while (const std::optional<std::uint32_t> next = FEngine.Next(priorityOf)) {
            const Node node = FEngine[*next];
            if (node.Estimate == 0) {
                result.Outcome = SearchOutcome::Found;
                result.Tiles = TilesTo(*next);
                break;
            }
            if (++FExpanded % CheckEvery == 0 && OverLimits()) {
                result.Outcome = SearchOutcome::GaveUp;
                break;
            }
            Expand(*next);
        }
        FLimits.Stop.Spend((FExpanded - FSpent) * WorkPerPosition);
        result.Nodes = FExpanded;
        return result;
    }

private:
    // A position reached (see BestFirstEngine).
    struct Node {
        std::uint64_t Key = 0;    // the position's hash
        std::uint32_t Parent = 0; // the node it was last reached from by the fewest moves
        std::uint16_t Moves = 0;  // the fewest moves it has been reached in so far
        std::uint8_t Tile = 0;    // the tile pressed to reach it from its parent
        int Estimate = 0;
    };
    using Engine = BestFirstEngine<Node>;

    std::uint64_t Word(int tile, int cell) const {
        return tile == 0 ? 0
                         : FWords[static_cast<std::size_t>(tile)][static_cast<std::size_t>(cell)];
    }

    std::size_t Priority(int moves, int estimate) const {
        const int priority = PlainWeight * moves + FLimits.WeightTenths * estimate;
        return static_cast<std::size_t>(priority);
    }

    bool OverLimits() {
        if (FLimits.Observer && FExpanded % ReportEvery == 0) {
            FLimits.Observer(SearchStatus{0, FExpanded, {}});
        }
        FLimits.Stop.Spend((FExpanded - FSpent) * WorkPerPosition);
        FSpent = FExpanded;
        return (FLimits.NodeLimit != 0 && FExpanded >= FLimits.NodeLimit) ||
               FLimits.Stop.ShouldStop();
    }

    // Brings FBoard to the position of node `index`: back along FPath, the nodes from the
    // start to the position FBoard holds, to the last node of FPath that leads to it, and on
    // from there. That node is the first one on FPath met going up from `index` (the start is
    // on it): nearby as a rule, where the start may be a thousand moves away.
    void MoveTo(std::uint32_t index) {
        FChain.clear();
        std::uint32_t at = index;
        for (; PlaceOnPath(at) == NotOnPath; at = FEngine[at].Parent) {
            FChain.push_back(at);
        }
        const std::size_t shared = PlaceOnPath(at) + 1;
        while (FPath.size() > shared) {
            FBoard.Undo(FSaved.back());
            FSaved.pop_back();
            FPlaceOnPath[FPath.back()] = NotOnPath;
            FPath.pop_back();
        }
        for (std::size_t n = FChain.size(); n-- > 0;) {
            FSaved.emplace_back();
            FBoard.Apply(FBoard.CellOf(FEngine[FChain[n]].Tile), FSaved.back());
            Follow(FChain[n]);
        }
    }

    // Where node `index` stands on FPath, or NotOnPath.
    std::uint32_t PlaceOnPath(std::uint32_t index) const {
        return index < FPlaceOnPath.size() ? FPlaceOnPath[index] : NotOnPath;
    }

    // Puts node `index`, which FBoard has just been moved to, at the end of FPath.
    void Follow(std::uint32_t index) {
        if (index >= FPlaceOnPath.size()) {
            FPlaceOnPath.resize(std::max<std::size_t>(index + 1, FPlaceOnPath.size() * 2),
                                NotOnPath);
        }
        FPlaceOnPath[index] = static_cast<std::uint32_t>(FPath.size());
        FPath.push_back(index);
    }

    void Expand(std::uint32_t index) {
        MoveTo(index);
        const Node node = FEngine[index];
        const int moves = node.Moves + 1;
        const int empty = FBoard.EmptyCell();
        std::array<Node, 4> children{};
        std::size_t count = 0;
        for (const std::uint8_t from : FBoard.Around(empty)) {
            const int tile = FBoard.TileAt(from);
            if (tile == node.Tile) {
                continue; // straight back
            }
            ConflictBoard::Saved saved;
            FBoard.Apply(from, saved);
            const int estimate = FBoard.Estimate();
            FBoard.Undo(saved);
            if (moves + estimate >= FBelow) {
                continue;
            }
            children[count] = {node.Key ^ Word(tile, from) ^ Word(tile, empty), index,
                               static_cast<std::uint16_t>(moves), static_cast<std::uint8_t>(tile),
                               estimate};
            FEngine.Prefetch(children[count++].Key);
        }
        for (std::size_t n = 0; n < count; ++n) {
            Reach(children[n]);
        }
    }

    void Reach(const Node& node) { FEngine.Reach(node, Priority(node.Moves, node.Estimate)); }

    // The tiles pressed on the way from the start to node `index`.
    std::vector<int> TilesTo(std::uint32_t index) {
        FEngine.ChainTo(index, FChain);
        std::vector<int> tiles;
        for (std::size_t n = 1; n < FChain.size(); ++n) {
            tiles.push_back(FEngine[FChain[n]].Tile);
        }
        return tiles;
    }

    const ConflictBoard FStart;
    ConflictBoard FBoard; // at the position of the last node of FPath
    const WaySearchLimits& FLimits;
    int FBelow;
    const TileCellWords& FWords;
    std::uint64_t FStartHash = 0;
    Engine FEngine;                   // the nodes reached, and waiting by their Priority
    std::vector<std::uint32_t> FPath; // the nodes from the start to FBoard's position
    static constexpr std::uint32_t NotOnPath = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> FPlaceOnPath;  // of each node, where it stands on FPath
    std::vector<ConflictBoard::Saved> FSaved; // what each move of FPath changed
    std::vector<std::uint32_t> FChain;        // reused by MoveTo and TilesTo
    std::uint64_t FExpanded = 0;
    std::uint64_t FSpent = 0; // of FExpanded, those counted into the stop token's budget
};

} // namespace

WaySearchResult FindWayBestFirst(const Position& from, const Position& to,
                                 const WaySearchLimits& limits) {
    return BestFirstSearcher(from, to, limits).Run();
}

} // namespace qx::solver
