// One worker's part of the optimal search: a position whose estimate follows it move by move.
#pragma once

#include "base/Shape.h"
#include "search/Heuristic.h"
#include "search/MovePruning.h"
#include "search/StepSequence.h"
#include "tables/PackedEntries.h"
#include "tables/PlacementIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qx::solver {

// One worker's search: a position whose estimate is kept up to date move by move.
//
// The state, consistent at every step:
//  - FTileAt[c] is the tile on cell c (0: the empty cell) and FCellOf[t] the cell of tile t;
//    each is the other's inverse.
//  - FManhattan is the Manhattan distance of the position.
//  - For each lookup k of the heuristic: FIndex[k], the index it reads for the position;
//    FEntry[k], the entry there; FSlotOn[k][c], which of its slots (the table's tiles, in
//    order) stands on cell c in its way of looking at the position, or NoSlot. FSum[v] is the
//    sum of FEntry over the lookups of view v.
// A move changes only the lookups that read the moved tile: Shifted gives the new index of each
// from its old one. A prepared move (Child) carries the indexes, entries and sums of the
// position it leads to; Apply swaps them in, and Undo swaps them back.
//
// The moves left out are those the automaton of duplicate move sequences rejects (MovePruning):
// its state follows the path from the start of the search, and the search below a position
// carries the state of the path to it.
class Searcher {
public:
    static constexpr int Unbounded = std::numeric_limits<int>::max();
    static constexpr std::size_t MaxLookups = 32;
    static constexpr std::uint8_t NoSlot = 0xFF;
    // How often the search counts its nodes and asks whether to leave.
    static constexpr std::uint64_t CheckEvery = 1 << 14;

    Searcher(const Heuristic& heuristic, const MovePruning& pruning)
        : FShape(heuristic.BoardShape()), FViews(heuristic.ViewCount()), FPruning(pruning) {
        const auto lookups = heuristic.Lookups();
        if (lookups.size() > MaxLookups) {
            throw std::invalid_argument("more pattern tables than the search can follow");
        }
        FCount = lookups.size();
        for (std::size_t k = 0; k < FCount; ++k) {
            const Heuristic::Lookup& lookup = lookups[k];
            FTable[k] = lookup.Table;
            FBytes[k] = lookup.Table->Packed().data();
            FBits[k] = static_cast<unsigned>(lookup.Table->EntryBits());
            FViewsOf[k] = lookup.Views;
            FMap[k] = lookup.Map;
            FSource[k] = lookup.Source;
            FSlots[k] = static_cast<std::uint8_t>(lookup.Count);
            FWeight[k] = DigitWeightsOf(lookup.Count, FShape.CellCount());
            FSlotOf[k].fill(NoSlot);
            for (int i = 0; i < lookup.Count; ++i) {
                FSlotOf[k][lookup.Source[static_cast<std::size_t>(i)]] =
                    static_cast<std::uint8_t>(i);
            }
        }
        for (int tile = 0; tile < FShape.CellCount(); ++tile) {
            const auto of = heuristic.LookupsOf(tile);
            auto& mine = FLookupsOf[static_cast<std::size_t>(tile)];
            std::copy(of.begin(), of.end(), mine.Lookup.begin());
            mine.Count = static_cast<std::uint8_t>(of.size());
            // A view is a partition: one of its lookups at most reads the tile.
            mine.InView.fill(NoSlot);
            for (std::size_t n = 0; n < of.size(); ++n) {
                mine.Slot[n] = FSlotOf[of[n]][static_cast<std::size_t>(tile)];
                mine.Weight[n] = FWeight[of[n]][mine.Slot[n]];
                for (int view = 0; view < FViews; ++view) {
                    if (((lookups[of[n]].Views >> view) & 1U) != 0) {
                        mine.InView[static_cast<std::size_t>(view)] = static_cast<std::uint8_t>(n);
                    }
                }
            }
        }
        for (int cell = 0; cell < FShape.CellCount(); ++cell) {
            for (int other = 0; other < FShape.CellCount(); ++other) {
                FBetween[static_cast<std::size_t>(cell)][static_cast<std::size_t>(other)] =
                    CellsBetween(cell, other);
            }
            Around& around = FAround[static_cast<std::size_t>(cell)];
            for (CellMask next = FShape.Neighbours(cell); next != 0; next &= next - 1) {
                const int from = std::countr_zero(next);
                around.From[around.Count] = static_cast<std::uint8_t>(from);
                around.StepOf[around.Count] = StepTo(cell, from, FShape.Cols());
                ++around.Count;
            }
            for (int other = 0; other < FShape.CellCount(); ++other) {
                FDistance[static_cast<std::size_t>(cell)][static_cast<std::size_t>(other)] =
                    static_cast<std::uint8_t>(FShape.Distance(cell, other));
            }
        }
    }

    void SetStart(const Cells& cells) {
        FTileAt = cells;
        for (int cell = 0; cell < FShape.CellCount(); ++cell) {
            FCellOf[FTileAt[static_cast<std::size_t>(cell)]] = static_cast<std::uint8_t>(cell);
        }
        FManhattan = 0;
        for (int tile = 1; tile < FShape.CellCount(); ++tile) {
            FManhattan += Distance(FCellOf[static_cast<std::size_t>(tile)], tile - 1);
        }
        FSum.fill(0);
        for (std::size_t k = 0; k < FCount; ++k) {
            std::array<std::uint8_t, MaxCells> placement{};
            FSlotOn[k].fill(NoSlot);
            FOccupied[k] = 0;
            for (std::size_t i = 0; i < FSlots[k]; ++i) {
                placement[i] = FMap[k][FCellOf[FSource[k][i]]];
                FSlotOn[k][placement[i]] = static_cast<std::uint8_t>(i);
                FOccupied[k] |= CellMask{1} << placement[i];
            }
            FIndex[k] = PlacementIndex(placement.data(), FSlots[k], FShape.CellCount());
            FEntry[k] = static_cast<std::uint8_t>(FTable[k]->Entry(FIndex[k]));
            AddToViews(k, FEntry[k]);
        }
        FPath.clear();
        FState = MovePruning::Start;
    }

    int Manhattan() const { return FManhattan; }
    Heuristic::Sums Sums() const { return FSum; }
    int EmptyCell() const { return FCellOf[0]; }
    int CellOf(int tile) const { return FCellOf[static_cast<std::size_t>(tile)]; }
    std::uint8_t TileOn(int cell) const { return FTileAt[static_cast<std::size_t>(cell)]; }
    const std::vector<std::uint8_t>& Path() const { return FPath; }

    // Searches below the current position, reached in `moves` moves along a path that left
    // the automaton in `state`, for the goal within `bound` moves in all. False when the goal is
    // not there, or when `leave` said to leave; the smallest total beyond the bound that was
    // seen is then in NextBound(). `leave()` is asked every CheckEvery nodes, and may count them
    // with TakeUncounted.
    template <typename Leave>
    bool Search(int moves, MovePruning::State state, int bound, Leave&& leave) {
        FBound = bound;
        FNextBound = Unbounded;
        FLeaving = false;
        return Descend(moves, state, leave);
    }

    int NextBound() const { return FNextBound; }
    std::uint64_t TakeUncounted() { return std::exchange(FUncounted, 0); }

    // The cells from which a tile may move into the empty cell within `bound`, the position
    // reached in `moves` moves, in the order the search tries them; each with whether the move
    // reaches the goal. Totals beyond the bound go to NextBound() as in Search.
    std::vector<std::pair<int, bool>> MovesWithin(int moves, MovePruning::State state, int bound) {
        FBound = bound;
        FNextBound = Unbounded;
        std::array<Child, 4> children; // NOLINT(*-member-init): Expand sets the first ones
        const int count = Expand(moves, state, children);
        std::vector<std::pair<int, bool>> within;
        for (int n = 0; n < count; ++n) {
            const Child& child = children[static_cast<std::size_t>(n)];
            if (child.Within) {
                within.emplace_back(child.From, child.Manhattan == 0);
            }
        }
        ++FUncounted;
        return within;
    }

    // Makes the move of the tile on `from` into the empty cell for good: one that the search
    // does not leave out (MovesWithin gives them), else std::logic_error.
    void Move(int from) {
        FBound = Unbounded;
        const int empty = FCellOf[0];
        const MovePruning::State next = FPruning.Next(FState, StepTo(empty, from, FShape.Cols()));
        if (next == MovePruning::Pruned) {
            throw std::logic_error("a move that the search leaves out");
        }
        Child child{};
        Prepare(empty, from, child);
        Judge(0, child);
        Apply(empty, child);
        FState = next;
    }

    // The automaton's state after the moves made since SetStart.
    MovePruning::State PruningState() const { return FState; }

private:
    // A move from the position being expanded. Prepare fills in where it leads; Judge whether
    // it stays within the bound; Apply makes it, keeping what Undo needs to take it back.
    // Left uninitialised where it is made by the thousand: every field read is set first.
    struct Child {
        std::uint8_t From;
        std::uint8_t Tile;
        bool Within;
        MovePruning::State Next; // the automaton's state after the move
        std::uint8_t Touched;    // the lookups that read the tile: FLookupsOf[Tile]
        int Manhattan;
        Heuristic::Sums Sums; // the views' sums after the move
        std::array<std::uint32_t, Heuristic::MaxLookupsOfTile> Index;
        std::array<std::uint8_t, Heuristic::MaxLookupsOfTile> Entry;
    };

    void AddToViews(std::size_t lookup, int amount) {
        for (unsigned views = FViewsOf[lookup]; views != 0; views &= views - 1) {
            FSum[static_cast<std::size_t>(std::countr_zero(views))] += amount;
        }
    }

    int Distance(int cell, int other) const {
        return FDistance[static_cast<std::size_t>(cell)][static_cast<std::size_t>(other)];
    }

    void LowerNextBound(int total) { FNextBound = std::min(FNextBound, total); }

    // PatternTable::Prefetch and PatternTable::Entry, from the copies close at hand.
    void Prefetch(std::size_t k, std::uint32_t index) const {
        PrefetchEntry(FBytes[k], FBits[k], index);
    }
    int EntryAt(std::size_t k, std::uint32_t index) const {
        return ReadEntry(FBytes[k], FBits[k], index);
    }

    // The index that lookup `k` reads once its slot `slot` has moved from cell `from` to cell
    // `to` of the position, which are cells FMap[k][from] and FMap[k][to] in the lookup's way
    // of looking at it.
    std::uint32_t Shifted(std::size_t k, int slot, std::uint32_t weight, int from, int to) const {
        const int a = FMap[k][static_cast<std::size_t>(from)];
        const int b = FMap[k][static_cast<std::size_t>(to)];
        return ShiftedIndex(FIndex[k], slot, weight, a, b,
                            FOccupied[k] &
                                FBetween[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)],
                            FSlotOn[k].data(), FWeight[k]);
    }

    // Where the move of the tile on `from` into the empty cell on `empty` leads: its Manhattan
    // distance and the index of each view's lookup that changes. Their entries are asked of the
    // memory at once, for all the moves of a position, before the first of them is read: they
    // lie at random in tables larger than the caches.
    void Prepare(int empty, int from, Child& child) const {
        const int tile = FTileAt[static_cast<std::size_t>(from)];
        child.From = static_cast<std::uint8_t>(from);
        child.Tile = static_cast<std::uint8_t>(tile);
        child.Manhattan = FManhattan - Distance(from, tile - 1) + Distance(empty, tile - 1);
        const TouchedLookups& touched = FLookupsOf[static_cast<std::size_t>(tile)];
        child.Touched = touched.Count;
        for (std::size_t n = 0; n < touched.Count; ++n) {
            const std::size_t k = touched.Lookup[n];
            child.Index[n] = Shifted(k, touched.Slot[n], touched.Weight[n], from, empty);
            Prefetch(k, child.Index[n]);
        }
    }

    // Whether the prepared move stays within the bound, the position reached in `moves` moves.
    // All the entries the move touches are read at once (their lines were fetched in Prepare)
    // and every view's sum is brought up to date, so that a cut move notes its full estimate
    // and a kept one carries its sums into Apply.
    bool Judge(int moves, Child& child) {
        const TouchedLookups& touched = FLookupsOf[child.Tile];
        std::array<int, Heuristic::MaxLookupsOfTile> change{};
        for (std::size_t n = 0; n < child.Touched; ++n) {
            const std::size_t k = touched.Lookup[n];
            child.Entry[n] = static_cast<std::uint8_t>(EntryAt(k, child.Index[n]));
            change[n] = child.Entry[n] - FEntry[k];
        }
        int largest = 0;
        for (int view = 0; view < FViews; ++view) {
            const auto v = static_cast<std::size_t>(view);
            const int n = touched.InView[v];
            child.Sums[v] = FSum[v] + (n != NoSlot ? change[static_cast<std::size_t>(n)] : 0);
            largest = std::max(largest, child.Sums[v]);
        }
        const int total = moves + EstimateFrom(child.Manhattan, largest);
        if (total > FBound) {
            LowerNextBound(total);
            return false;
        }
        return true;
    }

    // The moves from the position, reached in `moves` moves along a path that left the
    // automaton in `state`, prepared and judged, in the order the search tries them: by the
    // cell the tile comes from. A move the automaton rejects leads to a position that another
    // way reaches as soon, and counts for nothing, not even the next bound. Returns how many.
    int Expand(int moves, MovePruning::State state, std::array<Child, 4>& children) {
        const int empty = FCellOf[0];
        const Around& around = FAround[static_cast<std::size_t>(empty)];
        int count = 0;
        for (std::size_t n = 0; n < around.Count; ++n) {
            const MovePruning::State next = FPruning.Next(state, around.StepOf[n]);
            if (next == MovePruning::Pruned) {
                continue;
            }
            const int from = around.From[n];
            const int tile = FTileAt[static_cast<std::size_t>(from)];
            const int total =
                moves + 1 + FManhattan - Distance(from, tile - 1) + Distance(empty, tile - 1);
            if (total > FBound) {
                LowerNextBound(total);
                continue;
            }
            Child& child = children[static_cast<std::size_t>(count++)];
            child.Next = next;
            Prepare(empty, from, child);
        }
        for (int n = 0; n < count; ++n) {
            Child& child = children[static_cast<std::size_t>(n)];
            child.Within = Judge(moves + 1, child);
        }
        return count;
    }

    // Makes the move; `child` keeps what was there before, for Undo.
    void Apply(int empty, Child& child) {
        MoveTile(child.Tile, child.From, empty);
        Exchange(child, child.From, empty);
    }

    // Takes back Apply(empty, child).
    void Undo(int empty, Child& child) {
        MoveTile(child.Tile, empty, child.From);
        Exchange(child, empty, child.From);
    }

    // Puts `tile` from cell `from` on the empty cell `to`.
    void MoveTile(std::uint8_t tile, int from, int to) {
        FTileAt[static_cast<std::size_t>(to)] = tile;
        FTileAt[static_cast<std::size_t>(from)] = 0;
        FCellOf[tile] = static_cast<std::uint8_t>(to);
        FCellOf[0] = static_cast<std::uint8_t>(from);
    }

    // Exchanges what follows the position with what `child` carries, for the tile of `child`
    // moved from cell `from` to cell `to`: the Manhattan distance, the sums, and the index,
    // entry and slot cells of each lookup that reads the tile. Done twice over, with the cells
    // the other way round, it leaves both as they were.
    void Exchange(Child& child, int from, int to) {
        std::swap(FManhattan, child.Manhattan);
        std::swap(FSum, child.Sums);
        const TouchedLookups& touched = FLookupsOf[child.Tile];
        for (std::size_t n = 0; n < child.Touched; ++n) {
            const std::size_t k = touched.Lookup[n];
            std::swap(FEntry[k], child.Entry[n]);
            std::swap(FIndex[k], child.Index[n]);
            auto& slotOn = FSlotOn[k];
            const std::size_t a = FMap[k][static_cast<std::size_t>(from)];
            const std::size_t b = FMap[k][static_cast<std::size_t>(to)];
            slotOn[b] = slotOn[a];
            slotOn[a] = NoSlot;
            FOccupied[k] ^= (CellMask{1} << a) | (CellMask{1} << b);
        }
    }

    template <typename Leave> bool Descend(int moves, MovePruning::State state, Leave& leave) {
        if (++FUncounted % CheckEvery == 0 && leave()) {
            FLeaving = true;
        }
        if (FLeaving) {
            return false;
        }
        std::array<Child, 4> children; // NOLINT(*-member-init): Expand sets the first ones
        const int count = Expand(moves, state, children);
        const int empty = FCellOf[0];
        for (int n = 0; n < count; ++n) {
            Child& child = children[static_cast<std::size_t>(n)];
            if (!child.Within) {
                continue;
            }
            Apply(empty, child);
            FPath.push_back(FTileAt[static_cast<std::size_t>(empty)]);
            if (FManhattan == 0 || Descend(moves + 1, child.Next, leave)) {
                return true;
            }
            FPath.pop_back();
            Undo(empty, child);
        }
        return false;
    }

    const Shape& FShape;
    int FViews;
    const MovePruning& FPruning;
    std::size_t FCount = 0; // lookups

    // What the heuristic reads, copied close at hand.
    std::array<const PatternTable*, MaxLookups> FTable{};
    std::array<const std::uint8_t*, MaxLookups> FBytes{}; // each table's entries, packed
    std::array<unsigned, MaxLookups> FBits{};             // and the bits of one
    std::array<std::uint8_t, MaxLookups> FViewsOf{};      // a bit for each view the lookup is in
    std::array<std::uint8_t, MaxLookups> FSlots{};
    std::array<std::array<std::uint8_t, MaxCells>, MaxLookups> FMap{};
    std::array<std::array<std::uint8_t, MaxCells>, MaxLookups> FSource{};
    std::array<std::array<std::uint8_t, MaxCells>, MaxLookups> FSlotOf{};
    std::array<DigitWeights, MaxLookups> FWeight{};
    struct TouchedLookups {
        std::array<std::uint8_t, Heuristic::MaxLookupsOfTile> Lookup{};
        std::uint8_t Count = 0;
        std::array<std::uint8_t, Heuristic::MaxViews> InView{};          // which of them, or NoSlot
        std::array<std::uint8_t, Heuristic::MaxLookupsOfTile> Slot{};    // the tile's slot in each
        std::array<std::uint32_t, Heuristic::MaxLookupsOfTile> Weight{}; // and its weight
    };
    std::array<TouchedLookups, MaxCells> FLookupsOf{}; // the lookups that read each tile
    // The cells next to each cell, in the order the search tries them, with the step the empty
    // cell takes to each.
    struct Around {
        std::array<std::uint8_t, 4> From{};
        std::array<Step, 4> StepOf{};
        std::uint8_t Count = 0;
    };
    std::array<Around, MaxCells> FAround{};
    std::array<std::array<CellMask, MaxCells>, MaxCells> FBetween{}; // CellsBetween, at hand
    std::array<std::array<std::uint8_t, MaxCells>, MaxCells> FDistance{};

    // The position and what follows it (see above).
    Cells FTileAt{};
    Cells FCellOf{};
    int FManhattan = 0;
    std::array<std::uint32_t, MaxLookups> FIndex{};
    std::array<std::uint8_t, MaxLookups> FEntry{};
    std::array<std::array<std::uint8_t, MaxCells>, MaxLookups> FSlotOn{};
    std::array<CellMask, MaxLookups> FOccupied{}; // the cells of FSlotOn that hold a slot
    Heuristic::Sums FSum{};
    MovePruning::State FState = MovePruning::Start; // after the moves made with Move

    std::vector<std::uint8_t> FPath;
    int FBound = 0;
    int FNextBound = Unbounded;
    std::uint64_t FUncounted = 0;
    bool FLeaving = false;
};

} // namespace qx::solver
