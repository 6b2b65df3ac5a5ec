#include "short/FrameSearch.h"

#include "tables/TableStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qx::solver {

namespace {

constexpr std::uint64_t ReportEvery = std::uint64_t{1} << 20;
constexpr int CellBits = 5;
constexpr int MaxGroup = 11; // tiles of a group and the empty cell fit in 64 bits

class StageSearcher {
public:
    StageSearcher(const Cells& cells, std::span<const PatternTable* const> tables, CellMask closed,
                  const StageSearchLimits& limits, const SearchObserver& observer)
        : FOpenCells(FShape.AllCells() & ~closed), FLimits(limits), FObserver(observer),
          FStart(cells) {
        std::array<int, MaxCells> slotOf{};
        slotOf.fill(-1);
        for (const PatternTable* table : tables) {
            Lookup lookup{table, {}, 0};
            for (const std::uint8_t tile : table->Tiles()) {
                if (FTiles.size() + 1 >= MaxGroup) {
                    throw std::invalid_argument("group of tiles too large");
                }
                slotOf[tile] = static_cast<int>(FTiles.size());
                lookup.Slots[lookup.Count++] = static_cast<std::uint8_t>(FTiles.size());
                FTiles.push_back(tile);
            }
            FLookups.push_back(lookup);
        }
        // When the reflection about the main diagonal maps the group onto itself, the bound of
        // the reflected position, read from the same tables, counts too when it is larger.
        FReflected = true;
        for (const std::uint8_t tile : FTiles) {
            FReflected =
                FReflected && slotOf[static_cast<std::size_t>(FShape.TransposedTile(tile))] >= 0;
        }
        for (Lookup& lookup : FLookups) {
            for (std::size_t i = 0; i < lookup.Count; ++i) {
                const int mirror = FShape.TransposedTile(FTiles[lookup.Slots[i]]);
                lookup.Slots[i + MaxGroup] = static_cast<std::uint8_t>(
                    FReflected ? slotOf[static_cast<std::size_t>(mirror)] : 0);
            }
        }
    }

    StageSearchResult Run() {
        Placement start;
        for (int cell = 0; cell < FShape.CellCount(); ++cell) {
            const int tile = FStart[static_cast<std::size_t>(cell)];
            if (tile == 0) {
                start.Empty = static_cast<std::uint8_t>(cell);
            }
            for (std::size_t i = 0; i < FTiles.size(); ++i) {
                if (FTiles[i] == tile) {
                    start.Tile[i] = static_cast<std::uint8_t>(cell);
                }
            }
        }
        Add(Encode(start), 0, NoParent, Estimate(start));
        StageSearchResult result;
        std::uint64_t firstFoundAt = 0;
        while (true) {
            while (FLowest < FOpen.size() && FOpen[FLowest].empty()) {
                ++FLowest;
            }
            const std::size_t priority = FLowest;
            if (priority == FOpen.size()) {
                break;
            }
            const std::uint32_t index = FOpen[priority].back();
            FOpen[priority].pop_back();
            const Node node = FNodes[index];
            const Placement placement = Decode(node.State);
            const int estimate = node.Estimate;
            if (Priority(node.Moves, estimate) != priority) {
                continue; // reached by a shorter way since, and waiting in a lower bucket
            }
            if (node.Moves + estimate > FKeepUpTo) {
                continue; // cannot lead to a placement worth keeping
            }
            if (++FExpanded % ReportEvery == 0 && FObserver) {
                FObserver(SearchStatus{static_cast<int>(priority / 10), FExpanded, {}});
            }
            if (FExpanded > FLimits.MaxNodes ||
                (firstFoundAt != 0 && FExpanded - firstFoundAt > FLimits.MoreNodes)) {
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
        std::erase_if(result.Placements, [this](const StagePlacement& placement) {
            return static_cast<int>(placement.Tiles.size()) > FKeepUpTo;
        });
        result.Nodes = FExpanded;
        return result;
    }

private:
    struct Placement {
        std::array<std::uint8_t, MaxGroup> Tile{};
        std::uint8_t Empty = 0;
    };
    struct Node {
        std::uint64_t State = 0;
        std::uint32_t Parent = 0;
        std::uint16_t Moves = 0;
        std::uint16_t Estimate = 0;
    };
    static constexpr std::uint32_t NoParent = std::numeric_limits<std::uint32_t>::max();

    std::uint64_t Encode(const Placement& placement) const {
        std::uint64_t key = placement.Empty;
        for (std::size_t i = 0; i < FTiles.size(); ++i) {
            key = key << CellBits | placement.Tile[i];
        }
        return key;
    }
    Placement Decode(std::uint64_t key) const {
        Placement placement;
        for (std::size_t i = FTiles.size(); i-- > 0;) {
            placement.Tile[i] = static_cast<std::uint8_t>(key & ((1U << CellBits) - 1));
            key >>= CellBits;
        }
        placement.Empty = static_cast<std::uint8_t>(key);
        return placement;
    }

    bool IsHome(const Placement& placement) const {
        for (std::size_t i = 0; i < FTiles.size(); ++i) {
            if (placement.Tile[i] != FShape.GoalCell(FTiles[i])) {
                return false;
            }
        }
        return true;
    }

    int Estimate(const Placement& placement) const {
        int manhattan = 0;
        for (std::size_t i = 0; i < FTiles.size(); ++i) {
            manhattan += FShape.Distance(placement.Tile[i], FShape.GoalCell(FTiles[i]));
        }
        int plain = 0;
        int reflected = 0;
        std::array<std::uint8_t, MaxGroup> cells{};
        for (const Lookup& lookup : FLookups) {
            const auto count = static_cast<int>(lookup.Count);
            for (std::size_t i = 0; i < lookup.Count; ++i) {
                cells[i] = placement.Tile[lookup.Slots[i]];
            }
            plain += lookup.Table->Entry(PlacementIndex(cells.data(), count, FShape.CellCount()));
            if (!FReflected) {
                continue;
            }
            // In the reflected position tile t stands on the reflection of its mirror's cell.
            for (std::size_t i = 0; i < lookup.Count; ++i) {
                cells[i] = static_cast<std::uint8_t>(
                    FShape.TransposedCell(placement.Tile[lookup.Slots[i + MaxGroup]]));
            }
            reflected +=
                lookup.Table->Entry(PlacementIndex(cells.data(), count, FShape.CellCount()));
        }
        return EstimateFrom(manhattan, std::max(plain, reflected));
    }

    // The order of the positions, in tenths of a move: Chen and Sturtevant's convex downward
    // priority (2019). It keeps the bound of weighted A* (no placement longer than the weight
    // times the shortest) but spends it near the goal: the estimate counts plainly at the
    // start and with the full weight at the end. Over the published positions its placements
    // were as short as with the weight applied evenly, found in less than half the time.
    std::size_t Priority(int moves, int estimate) const {
        const double weight = FLimits.WeightTenths / 10.0;
        const double g = moves;
        const double h = estimate;
        const double priority =
            (g + (2 * weight - 1) * h + std::sqrt((g - h) * (g - h) + 4 * weight * g * h)) / 2;
        return static_cast<std::size_t>(std::lround(10 * priority));
    }

    void Expand(std::uint32_t index, const Placement& placement) {
        const int moves = FNodes[index].Moves + 1;
        const int estimateHere = FNodes[index].Estimate;
        const int empty = placement.Empty;
        for (CellMask around = FShape.Neighbours(empty) & FOpenCells; around != 0;
             around &= around - 1) {
            const int from = std::countr_zero(around);
            Placement next = placement;
            next.Empty = static_cast<std::uint8_t>(from);
            bool groupMoved = false;
            for (std::size_t i = 0; i < FTiles.size(); ++i) {
                if (next.Tile[i] == from) {
                    next.Tile[i] = static_cast<std::uint8_t>(empty);
                    groupMoved = true;
                }
            }
            // Moves of the other tiles leave the estimate as it was.
            const int estimate = groupMoved ? Estimate(next) : estimateHere;
            if (moves + estimate > FKeepUpTo) {
                continue;
            }
            const std::uint64_t key = Encode(next);
            std::uint32_t& slot = Slot(key);
            if (slot != 0) {
                Node& known = FNodes[slot - 1];
                if (known.Moves <= moves) {
                    continue;
                }
                known.Moves = static_cast<std::uint16_t>(moves);
                known.Parent = index;
                Push(slot - 1, Priority(moves, estimate));
                continue;
            }
            slot = Add(key, moves, index, estimate);
        }
    }

    void Push(std::uint32_t index, std::size_t priority) {
        if (FOpen.size() <= priority) {
            FOpen.resize(priority + 1);
        }
        FOpen[priority].push_back(index);
        FLowest = std::min(FLowest, priority);
    }

    // Adds a position and returns its slot value (its index plus one).
    std::uint32_t Add(std::uint64_t key, int moves, std::uint32_t parent, int estimate) {
        const auto index = static_cast<std::uint32_t>(FNodes.size());
        FNodes.push_back(
            {key, parent, static_cast<std::uint16_t>(moves), static_cast<std::uint16_t>(estimate)});
        Push(index, Priority(moves, estimate));
        if (parent == NoParent) {
            Slot(key) = index + 1;
        }
        return index + 1;
    }

    // The hash table's slot of `key`: the index plus one of its node, or 0 when it has none.
    std::uint32_t& Slot(std::uint64_t key) {
        if (FSlots.size() < 2 * (FNodes.size() + 1)) {
            Rehash(std::max<std::size_t>(std::size_t{1} << 12, FSlots.size() * 2));
        }
        const std::size_t mask = FSlots.size() - 1;
        for (std::size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
            const std::uint32_t slot = FSlots[at];
            if (slot == 0 || FNodes[slot - 1].State == key) {
                return FSlots[at];
            }
        }
    }

    static std::size_t Hash(std::uint64_t key) {
        key ^= key >> 30;
        key *= 0xBF58476D1CE4E5B9ULL;
        key ^= key >> 27;
        key *= 0x94D049BB133111EBULL;
        key ^= key >> 31;
        return static_cast<std::size_t>(key);
    }

    void Rehash(std::size_t size) {
        FSlots.assign(size, 0);
        const std::size_t mask = size - 1;
        for (std::uint32_t index = 0; index < FNodes.size(); ++index) {
            std::size_t at = Hash(FNodes[index].State) & mask;
            while (FSlots[at] != 0) {
                at = (at + 1) & mask;
            }
            FSlots[at] = index + 1;
        }
    }

    // The tiles pressed on the way to node `index`, replayed from the start.
    StagePlacement PathTo(std::uint32_t index) const {
        std::vector<int> emptyCells;
        for (std::uint32_t at = index; FNodes[at].Parent != NoParent; at = FNodes[at].Parent) {
            emptyCells.push_back(Decode(FNodes[at].State).Empty);
        }
        StagePlacement placement;
        placement.After = FStart;
        auto empty = static_cast<int>(
            std::find(FStart.begin(), FStart.begin() + FShape.CellCount(), 0) - FStart.begin());
        std::reverse(emptyCells.begin(), emptyCells.end());
        for (const int cell : emptyCells) {
            auto& moved = placement.After[static_cast<std::size_t>(cell)];
            placement.Tiles.push_back(moved);
            placement.After[static_cast<std::size_t>(empty)] = moved;
            moved = 0;
            empty = cell;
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

    const Shape FShape{FrameSide, FrameSide};
    std::vector<std::uint8_t> FTiles;
    std::vector<Lookup> FLookups;
    bool FReflected = false;
    CellMask FOpenCells;
    const StageSearchLimits& FLimits;
    const SearchObserver& FObserver;
    Cells FStart;
    std::vector<Node> FNodes;
    std::vector<std::uint32_t> FSlots;
    std::vector<std::vector<std::uint32_t>> FOpen;
    std::size_t FLowest = 0; // no position waits in a bucket below this one
    // The most moves of a placement worth keeping: the fewest found so far and the slack.
    int FKeepUpTo = std::numeric_limits<int>::max() / 2;
    std::uint64_t FExpanded = 0;
};

} // namespace

FrameTables StageTables(TableStore& tables) {
    const std::vector<TableLease> frame = tables.TablesFor(
        Shape(FrameSide, FrameSide),
        {std::vector<std::uint8_t>(FrameRowTiles.begin(), FrameRowTiles.end()),
         std::vector<std::uint8_t>(FrameColumnTiles.begin(), FrameColumnTiles.end())});
    return {frame[0], frame[1]};
}

StageSearchResult PlaceGroup(const Cells& cells, std::span<const PatternTable* const> tables,
                             CellMask closed, const StageSearchLimits& limits,
                             const SearchObserver& observer) {
    return StageSearcher(cells, tables, closed, limits, observer).Run();
}

} // namespace qx::solver
