#include "search/BestFirstSearch.h"

#include "search/ConflictBoard.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>

namespace qx::solver {

namespace {

constexpr int PlainWeight = 10; // tenths: the estimate counts as it is
// How often the search looks at the clock, and tells its observer.
constexpr std::uint64_t CheckEvery = std::uint64_t{1} << 12;
constexpr std::uint64_t ReportEvery = std::uint64_t{1} << 20;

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
        if (FLimits.Until != NoDeadline && std::chrono::steady_clock::now() >= FLimits.Until) {
            result.Outcome = SearchOutcome::GaveUp;
            return result;
        }
        Slot(FStartHash) = Add({FStartHash, NoParent, 0, 0, FStart.Estimate()});
        FPath.push_back(0);
        result.Outcome = SearchOutcome::NoWay;
        while (FLowest < FOpen.size()) {
            if (FOpen[FLowest].empty()) {
                ++FLowest;
                continue;
            }
            const std::uint32_t index = FOpen[FLowest].back();
            FOpen[FLowest].pop_back();
            const Node node = FNodes[index];
            if (Priority(node.Moves, node.Estimate) != FLowest) {
                continue; // reached by fewer moves since, and waiting in a lower bucket
            }
            if (node.Estimate == 0) {
                result.Outcome = SearchOutcome::Found;
                result.Tiles = TilesTo(index);
                break;
            }
            if (++FExpanded % CheckEvery == 0 && OverLimits()) {
                result.Outcome = SearchOutcome::GaveUp;
                break;
            }
            Expand(index);
        }
        result.Nodes = FExpanded;
        return result;
    }

private:
    // A position reached: FNodes holds each once, and its index there names it.
    struct Node {
        std::uint64_t Hash = 0;
        std::uint32_t Parent = 0; // the node it was last reached from by the fewest moves
        std::uint16_t Moves = 0;  // the fewest moves it has been reached in so far
        std::uint8_t Tile = 0;    // the tile pressed to reach it from its parent
        int Estimate = 0;
    };
    static constexpr std::uint32_t NoParent = std::numeric_limits<std::uint32_t>::max();

    std::uint64_t Word(int tile, int cell) const {
        return tile == 0 ? 0
                         : FWords[static_cast<std::size_t>(tile)][static_cast<std::size_t>(cell)];
    }

    std::size_t Priority(int moves, int estimate) const {
        const int priority = PlainWeight * moves + FLimits.WeightTenths * estimate;
        return static_cast<std::size_t>(priority);
    }

    bool OverLimits() const {
        if (FLimits.Observer && FExpanded % ReportEvery == 0) {
            FLimits.Observer(SearchStatus{0, FExpanded, {}});
        }
        return (FLimits.MaxNodes != 0 && FExpanded >= FLimits.MaxNodes) ||
               (FLimits.Until != NoDeadline && std::chrono::steady_clock::now() >= FLimits.Until);
    }

    // Brings FBoard to the position of node `index`: back along FPath, the nodes from the
    // start to the position FBoard holds, to where the two ways part, and on from there.
    void MoveTo(std::uint32_t index) {
        FChain.clear();
        for (std::uint32_t at = index; at != NoParent; at = FNodes[at].Parent) {
            FChain.push_back(at);
        }
        std::reverse(FChain.begin(), FChain.end());
        std::size_t shared = 0;
        while (shared < FPath.size() && shared < FChain.size() && FPath[shared] == FChain[shared]) {
            ++shared;
        }
        while (FPath.size() > shared) {
            FBoard.Undo(FSaved.back());
            FSaved.pop_back();
            FPath.pop_back();
        }
        for (std::size_t n = shared; n < FChain.size(); ++n) {
            FSaved.emplace_back();
            FBoard.Apply(FBoard.CellOf(FNodes[FChain[n]].Tile), FSaved.back());
            FPath.push_back(FChain[n]);
        }
    }

    void Expand(std::uint32_t index) {
        MoveTo(index);
        const Node node = FNodes[index];
        const int moves = node.Moves + 1;
        const int empty = FBoard.EmptyCell();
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
            const std::uint64_t hash = node.Hash ^ Word(tile, from) ^ Word(tile, empty);
            std::uint32_t& slot = Slot(hash);
            if (slot != 0) {
                Node& known = FNodes[slot - 1];
                if (known.Moves <= moves) {
                    continue;
                }
                known.Moves = static_cast<std::uint16_t>(moves);
                known.Parent = index;
                known.Tile = static_cast<std::uint8_t>(tile);
                Push(slot - 1);
                continue;
            }
            slot = Add({hash, index, static_cast<std::uint16_t>(moves),
                        static_cast<std::uint8_t>(tile), estimate});
        }
    }

    void Push(std::uint32_t index) {
        const std::size_t priority = Priority(FNodes[index].Moves, FNodes[index].Estimate);
        if (FOpen.size() <= priority) {
            FOpen.resize(priority + 1);
        }
        FOpen[priority].push_back(index);
        FLowest = std::min(FLowest, priority);
    }

    // Adds a position not known yet and queues it; returns its slot value (its index plus one),
    // which the caller stores in the slot that Slot gave it.
    std::uint32_t Add(const Node& node) {
        const auto index = static_cast<std::uint32_t>(FNodes.size());
        FNodes.push_back(node);
        Push(index);
        return index + 1;
    }

    // The hash table's slot of `hash`: the index plus one of its node, or 0 when it has none,
    // where the caller stores the value Add returns. The table grows here, before the node is
    // added: the reference stays good until the next call.
    std::uint32_t& Slot(std::uint64_t hash) {
        if (FSlots.size() < 2 * (FNodes.size() + 1)) {
            Rehash(std::max<std::size_t>(std::size_t{1} << 12, FSlots.size() * 2));
        }
        const std::size_t mask = FSlots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const std::uint32_t slot = FSlots[at];
            if (slot == 0 || FNodes[slot - 1].Hash == hash) {
                return FSlots[at];
            }
        }
    }

    void Rehash(std::size_t size) {
        FSlots.assign(size, 0);
        const std::size_t mask = size - 1;
        for (std::uint32_t index = 0; index < FNodes.size(); ++index) {
            std::size_t at = FNodes[index].Hash & mask;
            while (FSlots[at] != 0) {
                at = (at + 1) & mask;
            }
            FSlots[at] = index + 1;
        }
    }

    std::vector<int> TilesTo(std::uint32_t index) const {
        std::vector<int> tiles;
        for (std::uint32_t at = index; FNodes[at].Parent != NoParent; at = FNodes[at].Parent) {
            tiles.push_back(FNodes[at].Tile);
        }
        std::reverse(tiles.begin(), tiles.end());
        return tiles;
    }

    const ConflictBoard FStart;
    ConflictBoard FBoard; // at the position of the last node of FPath
    const WaySearchLimits& FLimits;
    int FBelow;
    const TileCellWords& FWords;
    std::uint64_t FStartHash = 0;
    std::vector<Node> FNodes;
    // An open-addressing hash table of the nodes by hash: the index plus one of a node, or 0.
    std::vector<std::uint32_t> FSlots;
    // The nodes waiting to be expanded, by their Priority; a node may wait in several buckets
    // once reached again by fewer moves, and only the bucket of its latest priority counts.
    std::vector<std::vector<std::uint32_t>> FOpen;
    std::size_t FLowest = 0;                  // no node waits in a bucket below this one
    std::vector<std::uint32_t> FPath;         // the nodes from the start to FBoard's position
    std::vector<ConflictBoard::Saved> FSaved; // what each move of FPath changed
    std::vector<std::uint32_t> FChain;        // reused by MoveTo
    std::uint64_t FExpanded = 0;
};

} // namespace

WaySearchResult FindWayBestFirst(const Position& from, const Position& to,
                                 const WaySearchLimits& limits) {
    return BestFirstSearcher(from, to, limits).Run();
}

} // namespace qx::solver
