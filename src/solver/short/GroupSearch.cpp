#include "short/GroupSearch.h"

#include "base/Manhattan.h"
#include "base/Shape.h"
#include "search/BestFirstEngine.h"
#include "tables/PackedEntries.h"
#include "tables/PlacementIndex.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>

namespace qx::solver {

namespace {

constexpr std::uint64_t ReportEvery = std::uint64_t{1} << 20;
// How often the search looks at its stop token.
constexpr std::uint64_t CheckEvery = std::uint64_t{1} << 12;
// A position expanded here takes about seven times as long as one of the depth-first search,
// whose positions a work budget counts (bench/short_figures.md): it counts as seven, so that a
// share of the work stays about that share of the time.
constexpr std::uint64_t WorkPerPosition = 7;
// A node's state packs the cell of each tile of the group and of the empty cell into a word,
// in as few bits each as the board's cells need: five up to MaxCells cells, seven up to
// MaxGridCells. The largest group is the one that fits with five.
constexpr int StateBits = 64;
constexpr int FewCellBits = 5;
constexpr int ManyCellBits = 7;
static_assert(MaxCells <= 1 << FewCellBits && MaxGridCells <= 1 << ManyCellBits);
constexpr int MaxGroup = StateBits / FewCellBits - 1;

// A weighted A* over the placements of a group of tiles and the empty cell (see PlaceGroup).
class GroupSearcher {
public:
    GroupSearcher(const Position& start, const Group& group, const GroupSearchLimits& limits,
                  const SearchObserver& observer)
        : FCols(start.Cols()), FCellCount(start.CellCount()),
          FCellBits(FCellCount <= MaxCells ? FewCellBits : ManyCellBits),
          FCellField((std::uint64_t{1} << FCellBits) - 1), FOpenCells(group.Open), FLimits(limits),
          FObserver(observer), FStart(start) {
        if (group.Tiles.empty() ||
            static_cast<int>(group.Tiles.size() + 1) * FCellBits > StateBits) {
            throw std::invalid_argument("group of tiles too large");
        }
        for (const int tile : group.Tiles) {
            if (tile < 1 || tile >= FCellCount) {
                throw std::invalid_argument("group with a tile the board has not");
            }
            FTiles.push_back(static_cast<std::uint8_t>(tile));
        }
        for (int cell = 0; cell < FCellCount; ++cell) {
            Neighbours& around = FNeighbours[static_cast<std::size_t>(cell)];
            for (const int other : {cell - FCols, cell - 1, cell + 1, cell + FCols}) {
                if (other >= 0 && other < FCellCount && start.AreNeighbours(cell, other)) {
                    around.Cell[around.Count++] = static_cast<std::uint8_t>(other);
                }
            }
        }
        if (!group.Tables.empty()) {
            LookUp(group.Tables);
        }
    }

    GroupSearchResult Run() {
        Placement start;
        start.Empty = static_cast<std::uint8_t>(FStart.EmptyCell());
        for (std::size_t i = 0; i < FTiles.size(); ++i) {
            start.Tile[i] = static_cast<std::uint8_t>(FStart.CellOf(FTiles[i]));
        }
        GroupSearchResult result;
        if (FLimits.Stop.ShouldStop()) {
            return result;
        }
        Reach({Encode(start), Engine::NoParent, 0, static_cast<std::uint16_t>(Estimate(start))});
        std::uint64_t firstFoundAt = 0;
        bool stopped = false; // by a limit, before the search ran out of positions
        const auto priorityOf = [this](const Node& node) {
            return Priority(node.Moves, node.Estimate);
        };
        while (const std::optional<std::uint32_t> next = FEngine.Next(priorityOf)) {
            const std::uint32_t index = *next;
            const Node node = FEngine[index];
            const Placement placement = Decode(node.Key);
            const int estimate = node.Estimate;
            if (node.Moves + estimate > FKeepUpTo) {
                continue; // cannot lead to a placement worth keeping
            }
            if (++FExpanded % ReportEvery == 0 && FObserver) {
                FObserver(SearchStatus{0, FExpanded, {}});
            }
            if ((FLimits.NodeLimit != 0 && FExpanded > FLimits.NodeLimit) ||
                (firstFoundAt != 0 && FExpanded - firstFoundAt > FLimits.MoreNodes) ||
                (FExpanded % CheckEvery == 0 && StopSaid())) {
                stopped = true;
                break;
            }
            if (IsHome(placement)) {
                if (firstFoundAt == 0) {
                    firstFoundAt = FExpanded;
                }
                FKeepUpTo = std::min(FKeepUpTo, node.Moves + FLimits.Slack);
                result.Placements.push_back(PathTo(index));
                if (result.Placements.size() >= FLimits.MaxPlacements) {
                    break;
                }
                continue;
            }
            Expand(index, placement);
        }
        // The placements found early may have been beaten by more than the slack since.
        std::erase_if(result.Placements, [this](const GroupPlacement& placement) {
            return static_cast<int>(placement.Tiles.size()) > FKeepUpTo;
        });
        if (!result.Placements.empty()) {
            result.Outcome = SearchOutcome::Found;
        } else if (!stopped) {
            result.Outcome = SearchOutcome::NoWay;
        }
        FLimits.Stop.Spend((FExpanded - FSpent) * WorkPerPosition);
        result.Nodes = FExpanded;
        return result;
    }

private:
    struct Neighbours {
        std::array<std::uint8_t, 4> Cell{};
        std::size_t Count = 0;
    };

    // Whether the stop token says stop, the positions expanded since it was last asked counted
    // into its budget.
    bool StopSaid() {
        FLimits.Stop.Spend((FExpanded - FSpent) * WorkPerPosition);
        FSpent = FExpanded;
        return FLimits.Stop.ShouldStop();
    }

    // Reads the pattern tables of the group, and with them the reflection where it maps the
    // group onto itself.
    void LookUp(const std::vector<const PatternTable*>& tables) {
        FShape.emplace(FCols, FCellCount / FCols);
        std::array<int, MaxCells> slotOf{};
        slotOf.fill(-1);
        for (std::size_t i = 0; i < FTiles.size(); ++i) {
            slotOf[FTiles[i]] = static_cast<int>(i);
        }
        for (const PatternTable* table : tables) {
            if (!(table->BoardShape() == *FShape)) {
                throw std::invalid_argument("pattern table of another board");
            }
            Lookup lookup{table, {}, 0};
            for (const std::uint8_t tile : table->Tiles()) {
                if (slotOf[tile] < 0) {
                    throw std::invalid_argument("pattern table of a tile not in the group");
                }
                lookup.Slots[lookup.Count++] = static_cast<std::uint8_t>(slotOf[tile]);
            }
            FLookups.push_back(lookup);
        }
        // When the reflection about the main diagonal maps the group onto itself, the bound of
        // the reflected position, read from the same tables, counts too when it is larger.
        FReflected = FShape->IsSquare();
        for (const std::uint8_t tile : FTiles) {
            FReflected =
                FReflected && slotOf[static_cast<std::size_t>(FShape->TransposedTile(tile))] >= 0;
        }
        for (Lookup& lookup : FLookups) {
            for (std::size_t i = 0; i < lookup.Count; ++i) {
                const int mirror = FShape->TransposedTile(FTiles[lookup.Slots[i]]);
                lookup.Slots[i + MaxGroup] = static_cast<std::uint8_t>(
                    FReflected ? slotOf[static_cast<std::size_t>(mirror)] : 0);
            }
        }
    }

    struct Placement {
        std::array<std::uint8_t, MaxGroup> Tile{};
        std::uint8_t Empty = 0;
    };
    // A position reached (see BestFirstEngine).
    struct Node {
        std::uint64_t Key = 0;    // Encode of its placement
        std::uint32_t Parent = 0; // the node it was last reached from by the fewest moves
        std::uint16_t Moves = 0;  // the fewest moves it has been reached in so far
        std::uint16_t Estimate = 0;
    };
    using Engine = BestFirstEngine<Node>;

    std::uint64_t Encode(const Placement& placement) const {
        std::uint64_t key = placement.Empty;
        for (std::size_t i = 0; i < FTiles.size(); ++i) {
            key = key << FCellBits | placement.Tile[i];
        }
        return key;
    }
    Placement Decode(std::uint64_t key) const {
        Placement placement;
        for (std::size_t i = FTiles.size(); i-- > 0;) {
            placement.Tile[i] = static_cast<std::uint8_t>(key & FCellField);
            key >>= FCellBits;
        }
        placement.Empty = static_cast<std::uint8_t>(key);
        return placement;
    }

    bool IsHome(const Placement& placement) const {
        for (std::size_t i = 0; i < FTiles.size(); ++i) {
            if (placement.Tile[i] != FTiles[i] - 1) {
                return false;
            }
        }
        return true;
    }

    int Distance(int cellA, int cellB) const { return ManhattanDistance(cellA, cellB, FCols); }

    // A lower bound on the moves left: each moves one tile of the group a cell at most, and
    // before the first of them the empty cell must come next to a tile of the group. With the
    // tables, their entries add what the tiles of each table cost one another.
    int Estimate(const Placement& placement) const {
        int manhattan = 0;
        int approach = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < FTiles.size(); ++i) {
            manhattan += Distance(placement.Tile[i], FTiles[i] - 1);
            approach = std::min(approach, Distance(placement.Empty, placement.Tile[i]) - 1);
        }
        if (FLookups.empty()) {
            return manhattan == 0 ? 0 : manhattan + approach;
        }
        const int cellCount = FShape->CellCount();
        int plain = 0;
        int reflected = 0;
        std::array<std::uint8_t, MaxGroup> cells{};
        for (const Lookup& lookup : FLookups) {
            const auto count = static_cast<int>(lookup.Count);
            for (std::size_t i = 0; i < lookup.Count; ++i) {
                cells[i] = placement.Tile[lookup.Slots[i]];
            }
            plain += lookup.Table->Entry(PlacementIndex(cells.data(), count, cellCount));
            if (!FReflected) {
                continue;
            }
            // In the reflected position tile t stands on the reflection of its mirror's cell.
            for (std::size_t i = 0; i < lookup.Count; ++i) {
                cells[i] = static_cast<std::uint8_t>(
                    FShape->TransposedCell(placement.Tile[lookup.Slots[i + MaxGroup]]));
            }
            reflected += lookup.Table->Entry(PlacementIndex(cells.data(), count, cellCount));
        }
        return EstimateFrom(manhattan, std::max(plain, reflected));
    }

    // The order of the positions, in tenths of a move: Chen and Sturtevant's convex downward
    // priority (2019). It keeps the bound of weighted A* (no placement longer than the weight
    // times the shortest) but spends it near the goal: the estimate counts plainly at the
    // start and with the full weight at the end, which finds the frame placements as short in
    // less time (bench/short_figures.md).
    std::size_t Priority(int moves, int estimate) const {
        const double weight = FLimits.WeightTenths / 10.0;
        const double g = moves;
        const double h = estimate;
        const double priority =
            (g + (2 * weight - 1) * h + std::sqrt((g - h) * (g - h) + 4 * weight * g * h)) / 2;
        return static_cast<std::size_t>(std::lround(10 * priority));
    }

    void Expand(std::uint32_t index, const Placement& placement) {
        const int moves = FEngine[index].Moves + 1;
        const int estimateHere = FEngine[index].Estimate;
        const int empty = placement.Empty;
        const Neighbours& around = FNeighbours[static_cast<std::size_t>(empty)];
        std::array<Node, 4> children{};
        std::size_t count = 0;
        for (std::size_t n = 0; n < around.Count; ++n) {
            const int from = around.Cell[n];
            if (!FOpenCells[static_cast<std::size_t>(from)]) {
                continue;
            }
            Placement next = placement;
            next.Empty = static_cast<std::uint8_t>(from);
            bool groupMoved = false;
            for (std::size_t i = 0; i < FTiles.size(); ++i) {
                if (next.Tile[i] == from) {
                    next.Tile[i] = static_cast<std::uint8_t>(empty);
                    groupMoved = true;
                }
            }
            // With the tables, moves of the other tiles leave the estimate as it was.
            const int estimate = groupMoved || FLookups.empty() ? Estimate(next) : estimateHere;
            if (moves + estimate > FKeepUpTo) {
                continue;
            }
            children[count] = {Encode(next), index, static_cast<std::uint16_t>(moves),
                               static_cast<std::uint16_t>(estimate)};
            FEngine.Prefetch(children[count++].Key);
        }
        for (std::size_t n = 0; n < count; ++n) {
            Reach(children[n]);
        }
    }

    void Reach(const Node& node) { FEngine.Reach(node, Priority(node.Moves, node.Estimate)); }

    // The tiles pressed on the way to node `index`, replayed from the start: each node after the
    // start names the cell the empty cell moved to.
    GroupPlacement PathTo(std::uint32_t index) const {
        std::vector<std::uint32_t> chain;
        FEngine.ChainTo(index, chain);
        GroupPlacement placement{{}, FStart};
        for (std::size_t n = 1; n < chain.size(); ++n) {
            placement.Tiles.push_back(placement.After.TileAt(Decode(FEngine[chain[n]].Key).Empty));
            placement.After.Press(placement.Tiles.back());
        }
        return placement;
    }

    struct Lookup {
        const PatternTable* Table = nullptr;
        // The slots among the group's of the table's tiles, then from MaxGroup on those of
        // their mirror tiles.
        std::array<std::uint8_t, std::size_t{2} * MaxGroup> Slots{};
        std::size_t Count = 0;
    };

    int FCols;
    int FCellCount;
    int FCellBits;
    std::uint64_t FCellField;
    CellSet FOpenCells;
    std::array<Neighbours, MaxGridCells> FNeighbours{};
    std::vector<std::uint8_t> FTiles; // the group: Placement::Tile[i] is the cell of FTiles[i]
    std::optional<Shape> FShape;      // with the tables only
    std::vector<Lookup> FLookups;
    bool FReflected = false;
    const GroupSearchLimits& FLimits;
    const SearchObserver& FObserver;
    Position FStart;
    Engine FEngine; // the nodes reached, and waiting to be expanded by their Priority
    // The most moves of a placement worth keeping: the fewest found so far and the slack.
    int FKeepUpTo = std::numeric_limits<int>::max() / 2;
    std::uint64_t FExpanded = 0;
    std::uint64_t FSpent = 0; // of FExpanded, those counted into the stop token's budget
};

} // namespace

GroupSearchResult PlaceGroup(const Position& start, const Group& group,
                             const GroupSearchLimits& limits, const SearchObserver& observer) {
    return GroupSearcher(start, group, limits, observer).Run();
}

} // namespace qx::solver
