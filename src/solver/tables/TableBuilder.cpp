#include "tables/TableBuilder.h"

#include "base/RunClaims.h"
#include "base/WorkerPool.h"
#include "tables/PackedEntries.h"
#include "tables/PlacementIndex.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qx::solver {

namespace {

// A placement and a cell of one of its parts, in one word: the index above the bits of the
// cell. The lists of them can grow to millions in a layer.
using Part = std::uint32_t;
constexpr unsigned PartCellBits = 5;
static_assert((1U << PartCellBits) >= MaxCells);
constexpr std::uint64_t MaxPartIndex = std::uint64_t{1} << (32 - PartCellBits);

Part MakePart(std::uint32_t index, int cell) {
    return (index << PartCellBits) | static_cast<std::uint32_t>(cell);
}
std::uint32_t IndexOfPart(Part part) {
    return part >> PartCellBits;
}
int CellOfPart(Part part) {
    return static_cast<int>(part & ((1U << PartCellBits) - 1));
}

// The parts reached late in a layer, one list for each worker that reached them.
using PartLists = std::vector<std::vector<Part>>;

// Boards of at most this many cells keep a byte for each set of their cells (64 KiB).
constexpr int MaxCellsOfConnectedSets = 16;

// Whether each set of cells of a small board is connected: most sets of free cells are, and
// then the part of the empty cell is all of them without a flood fill. Nothing for a larger
// board.
std::vector<std::uint8_t> ConnectedSets(const Shape& shape) {
    if (shape.CellCount() > MaxCellsOfConnectedSets) {
        return {};
    }
    std::vector<std::uint8_t> connected(std::size_t{1} << shape.CellCount());
    for (CellMask cells = 1; cells < connected.size(); ++cells) {
        connected[cells] = shape.Flood(cells & (~cells + 1), cells) == cells ? 1 : 0;
    }
    return connected;
}

// Placements are taken layer by layer, a layer being the number of pattern moves. Each
// placement keeps one word: in its low bits, over which of the free cells (counted in cell
// order) the empty cell has been seen with it; in its high bits, the layer at which it was
// first reached. Zero means not reached. When the pattern tiles cut the free cells into parts,
// a part can be reached at a later layer than the placement itself; such parts go to a list of
// their own for the layer at which they were reached.
//
// The placements that differ only in the cell of the last tile lie next to each other, in a
// block; each block is decoded once. The workers share each layer: they claim runs of blocks
// and mark what they reach with compare-and-swap, so that a word never loses a bit another
// worker set. A word of the layer being expanded is never written during that layer (see
// Reach), so the region bits a worker expands stay as they were when the layer began.
template <typename Word> class TableBuilder {
public:
    TableBuilder(const Shape& shape, std::span<const std::uint8_t> tiles,
                 const BuildProgress& progress, WorkerPool& pool, const StopToken& stop)
        : FShape(shape), FTiles(tiles.begin(), tiles.end()), FCount(static_cast<int>(tiles.size())),
          FCellCount(shape.CellCount()), FFreeBits(FCellCount - FCount),
          FTotal(PlacementCount(FCellCount, FCount)),
          FBlock(static_cast<std::uint32_t>(FCellCount - FCount + 1)),
          FBlocks((FTotal + FBlock - 1) / FBlock), FProgress(progress), FPool(pool), FStop(stop),
          FConnected(ConnectedSets(shape)), FWeight(DigitWeightsOf(FCount, FCellCount)),
          FWorkers(pool.Size()) {}

    PatternTable Run() {
        ReachGoal();
        PartLists later(FWorkers.size()); // the parts reached late in the layer before
        for (unsigned layer = 0;; ++layer) {
            if (layer + 1 > MaxLayer()) {
                throw std::logic_error("pattern table deeper than its words can count");
            }
            const std::uint64_t before = FReached;
            for (Worker& worker : FWorkers) {
                worker.Reached = 0;
                worker.Published = 0;
            }
            RunClaims blocks(FBlocks, BlocksPerRun, FPool, FStop);
            RunClaims laterParts(PartCount(later), PartsPerRun, FPool, FStop);
            FPool.RunOnAll([&](unsigned worker) {
                ExpandLayer(layer, blocks, later, laterParts, FWorkers[worker]);
            });
            LeaveWhenStopped();
            const bool more = GatherLayer(later);
            if (FReached == before && !more) {
                break;
            }
        }
        return Finish();
    }

private:
    using Placement = std::array<std::uint8_t, MaxCells>;

    // What one worker gathers during a layer; on a cache line of its own.
    struct alignas(64) Worker {
        std::uint64_t Reached = 0;
        std::atomic<std::uint64_t> Published{0}; // Reached as the progress report may read it
        std::vector<Part> Deferred;
        std::vector<Part> Later;
    };

    static constexpr std::uint64_t BlocksPerRun = 256;
    static constexpr std::uint64_t PartsPerRun = 64;
    // Worker 0 tells the progress at the start of every so many runs.
    static constexpr std::uint64_t RunsPerReport = 64;

    // A layer or a packing that the stop token cut short leaves the table unfinished.
    void LeaveWhenStopped() const {
        if (FStop.ShouldStop()) {
            throw StopToken::Stopped();
        }
    }

    unsigned MaxLayer() const {
        return (1U << (sizeof(Word) * 8 - static_cast<std::size_t>(FFreeBits))) - 1;
    }
    unsigned LayerOf(Word word) const { return static_cast<unsigned>(word) >> FFreeBits; }

    CellMask Occupied(const Placement& cells) const {
        CellMask occupied = 0;
        for (int i = 0; i < FCount; ++i) {
            occupied |= CellMask{1} << cells[static_cast<std::size_t>(i)];
        }
        return occupied;
    }

    // The part of `free` that the empty cell on `cell` can reach.
    CellMask PartOf(int cell, CellMask free) const {
        if (Connected(free)) {
            return free;
        }
        return FShape.Flood(CellMask{1} << cell, free);
    }

    bool Connected(CellMask free) const { return !FConnected.empty() && FConnected[free] != 0; }

    // `cells`, a subset of `free`, as bits numbered by the order of the free cells.
    static Word FreeBits(CellMask cells, CellMask free) {
        if (cells == free) {
            return static_cast<Word>((Word{1} << CountCells(free)) - 1);
        }
        Word bits = 0;
        Word bit = 1;
        for (; free != 0; free &= free - 1, bit = static_cast<Word>(bit << 1)) {
            if ((cells & free & (~free + 1)) != 0) {
                bits |= bit;
            }
        }
        return bits;
    }

    static CellMask CellsOfFreeBits(Word bits, CellMask free) {
        CellMask cells = 0;
        for (; free != 0 && bits != 0; free &= free - 1, bits = static_cast<Word>(bits >> 1)) {
            if ((bits & 1U) != 0) {
                cells |= free & (~free + 1);
            }
        }
        return cells;
    }

    // The goal placement, reached at layer 0 with the part of the empty cell's goal cell.
    void ReachGoal() {
        FWords.assign(static_cast<std::size_t>(FTotal), 0);
        FReachedBits.assign(static_cast<std::size_t>((FTotal + 63) / 64), 0);
        Placement home{};
        for (int i = 0; i < FCount; ++i) {
            home[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(FShape.GoalCell(FTiles[static_cast<std::size_t>(i)]));
        }
        const CellMask free = FShape.AllCells() & ~Occupied(home);
        const std::uint32_t start = PlacementIndex(home.data(), FCount, FCellCount);
        FWords[start] = static_cast<Word>(FreeBits(PartOf(FShape.GoalCell(0), free), free));
        MarkReached(start);
        FReached = 1;
    }

    static std::uint64_t PartCount(const PartLists& lists) {
        return std::accumulate(
            lists.begin(), lists.end(), std::uint64_t{0},
            [](std::uint64_t sum, const std::vector<Part>& parts) { return sum + parts.size(); });
    }

    // One worker's share of expanding `layer`: runs of blocks of placements, then runs of the
    // parts reached late in the layer before.
    void ExpandLayer(unsigned layer, RunClaims& blocks, const PartLists& later,
                     RunClaims& laterParts, Worker& worker) {
        Placement cells{};
        while (const auto run = blocks.Next()) {
            ReportProgress(worker, run->First);
            ExpandBlocks(layer, *run, cells, worker);
        }
        while (const auto run = laterParts.Next()) {
            ExpandLaterParts(layer, later, *run, cells, worker);
        }
    }

    // Publishes what `worker` reached so far; worker 0 also tells the progress now and then.
    void ReportProgress(Worker& worker, std::uint64_t firstBlock) {
        worker.Published.store(worker.Reached, std::memory_order_relaxed);
        if (!FProgress || &worker != FWorkers.data() ||
            firstBlock % (BlocksPerRun * RunsPerReport) != 0) {
            return;
        }
        const std::uint64_t reached = std::accumulate(
            FWorkers.begin(), FWorkers.end(), FReached, [](std::uint64_t sum, const Worker& other) {
                return sum + other.Published.load(std::memory_order_relaxed);
            });
        FProgress(static_cast<double>(reached) / static_cast<double>(FTotal));
    }

    // The blocks of `run` that hold a placement of `layer`, each decoded once: from the one
    // before it when that was decoded, else from its index.
    void ExpandBlocks(unsigned layer, RunClaims::Run run, Placement& cells, Worker& worker) {
        bool previousDecoded = false;
        for (std::uint64_t block = run.First; block < run.End; ++block) {
            const auto first = static_cast<std::uint32_t>(block * FBlock);
            if (!BlockHoldsLayer(first, layer)) {
                previousDecoded = false;
                continue;
            }
            if (previousDecoded) {
                NextBlock(cells);
            } else {
                PlacementCells(first, FCount, FCellCount, cells.data());
            }
            previousDecoded = true;
            ExpandBlock(layer, first, cells, worker);
        }
    }

    bool BlockHoldsLayer(std::uint32_t first, unsigned layer) {
        bool any = false;
        for (std::uint32_t i = 0; i < FBlock; ++i) {
            const Word word = Load(first + i);
            any = any || (word != 0 && LayerOf(word) == layer);
        }
        return any;
    }

    // The placements of `layer` in the block whose first placement, at `first`, has its tiles
    // but the last on `cells`: the last tile takes the free cells in order.
    void ExpandBlock(unsigned layer, std::uint32_t first, Placement& cells, Worker& worker) {
        const int last = FCount - 1;
        CellMask others = 0; // cells of all tiles but the last
        for (int i = 0; i < last; ++i) {
            others |= CellMask{1} << cells[static_cast<std::size_t>(i)];
        }
        CellMask lastCells = FShape.AllCells() & ~others;
        for (std::uint32_t i = 0; i < FBlock; ++i, lastCells &= lastCells - 1) {
            const Word word = Load(first + i);
            if (word == 0 || LayerOf(word) != layer) {
                continue;
            }
            const int lastCell = std::countr_zero(lastCells);
            cells[static_cast<std::size_t>(last)] = static_cast<std::uint8_t>(lastCell);
            const CellMask free = FShape.AllCells() & ~(others | (CellMask{1} << lastCell));
            if (Connected(free)) {
                Expand(first + i, cells, free, layer + 1, worker);
                continue;
            }
            CellMask rest =
                CellsOfFreeBits(static_cast<Word>(word & ((Word{1} << FFreeBits) - 1)), free);
            while (rest != 0) {
                const CellMask part = PartOf(std::countr_zero(rest), free);
                Expand(first + i, cells, part, layer + 1, worker);
                rest &= ~part;
            }
        }
    }

    // The parts of `run`, counted through the lists one after the other.
    void ExpandLaterParts(unsigned layer, const PartLists& later, RunClaims::Run run,
                          Placement& cells, Worker& worker) {
        std::size_t list = 0;
        auto at = static_cast<std::size_t>(run.First);
        for (std::uint64_t n = run.First; n < run.End; ++n, ++at) {
            while (at >= later[list].size()) {
                at -= later[list++].size();
            }
            const Part part = later[list][at];
            const std::uint32_t index = IndexOfPart(part);
            PlacementCells(index, FCount, FCellCount, cells.data());
            const CellMask free = FShape.AllCells() & ~Occupied(cells);
            Expand(index, cells, PartOf(CellOfPart(part), free), layer + 1, worker);
        }
    }

    // Adds up what the workers reached in the layer just expanded and hands on the parts they
    // reached late, for the next layer, to `later`. The parts of placements of that very layer
    // (Reach deferred them) are marked now, one layer later. Whether any part waits.
    bool GatherLayer(PartLists& later) {
        bool more = false;
        for (std::size_t n = 0; n < FWorkers.size(); ++n) {
            Worker& worker = FWorkers[n];
            FReached += worker.Reached;
            later[n].swap(worker.Later);
            worker.Later.clear();
            worker.Later.shrink_to_fit();
            for (const Part deferred : worker.Deferred) {
                const std::uint32_t index = IndexOfPart(deferred);
                Placement cells{};
                PlacementCells(index, FCount, FCellCount, cells.data());
                const CellMask freeCells = FShape.AllCells() & ~Occupied(cells);
                const Word part = FreeBits(PartOf(CellOfPart(deferred), freeCells), freeCells);
                if ((FWords[index] & part) == 0) {
                    FWords[index] = static_cast<Word>(FWords[index] | part);
                    later[n].push_back(deferred);
                }
            }
            worker.Deferred.clear();
            more = more || !later[n].empty();
        }
        return more;
    }

    // Moves the tiles but the last of `cells` on to the next block: the next index of the
    // last of them, with a carry into the ones before it as in counting.
    void NextBlock(Placement& cells) const {
        const int prefix = FCount - 1;
        for (int i = prefix - 1; i >= 0; --i) {
            CellMask taken = 0;
            for (int j = 0; j < i; ++j) {
                taken |= CellMask{1} << cells[static_cast<std::size_t>(j)];
            }
            int cell = cells[static_cast<std::size_t>(i)] + 1;
            while (cell < FCellCount && ((taken >> cell) & 1U) != 0) {
                ++cell;
            }
            if (cell == FCellCount) {
                continue;
            }
            cells[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(cell);
            taken |= CellMask{1} << cell;
            for (int j = i + 1; j < prefix; ++j) {
                const int lowest = std::countr_zero(~taken);
                cells[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(lowest);
                taken |= CellMask{1} << lowest;
            }
            return;
        }
    }

    Word Load(std::uint32_t index) {
        return std::atomic_ref<Word>(FWords[index]).load(std::memory_order_relaxed);
    }

    // Every move of a pattern tile into the part `area` that the empty cell can reach, from
    // the placement `cells` whose index is `index`.
    void Expand(std::uint32_t index, const Placement& cells, CellMask area, unsigned layer,
                Worker& worker) {
        // The pattern tile on each cell; only the cells of pattern tiles are read.
        std::array<std::uint8_t, MaxCells> tileOn; // NOLINT(*-member-init)
        CellMask occupied = 0;
        for (int i = 0; i < FCount; ++i) {
            tileOn[cells[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(i);
            occupied |= CellMask{1} << cells[static_cast<std::size_t>(i)];
        }
        const CellMask free = FShape.AllCells() & ~occupied;
        struct Move {
            std::uint32_t Index;
            int EmptyCell;
            CellMask Free;
        };
        std::array<Move, std::size_t{4} * MaxCells> moves; // NOLINT(*-member-init): filled below
        std::size_t count = 0;
        for (int i = 0; i < FCount; ++i) {
            const int from = cells[static_cast<std::size_t>(i)];
            for (CellMask targets = FShape.Neighbours(from) & area; targets != 0;
                 targets &= targets - 1) {
                const int to = std::countr_zero(targets);
                Move& move = moves[count++];
                move.Index =
                    ShiftedIndex(index, i, FWeight[static_cast<std::size_t>(i)], from, to,
                                 occupied & CellsBetween(from, to), tileOn.data(), FWeight);
                move.EmptyCell = from;
                move.Free = (free | (CellMask{1} << from)) & ~(CellMask{1} << to);
                __builtin_prefetch(&FReachedBits[move.Index / 64]);
            }
        }
        for (std::size_t n = 0; n < count; ++n) {
            const Move& move = moves[n];
            // Most moves lead to a placement reached before. When its free cells are all one
            // part, the bit says all there is to know, and the words, eight times larger and
            // read at random, stay out of the cache.
            if (!Connected(move.Free) || !KnownReached(move.Index)) {
                Reach(move.Index, move.EmptyCell, move.Free, layer, worker);
            }
        }
    }

    bool KnownReached(std::uint32_t index) {
        const std::uint64_t bits = std::atomic_ref<std::uint64_t>(FReachedBits[index / 64])
                                       .load(std::memory_order_relaxed);
        return ((bits >> (index % 64)) & 1U) != 0;
    }

    void MarkReached(std::uint32_t index) {
        std::atomic_ref<std::uint64_t>(FReachedBits[index / 64])
            .fetch_or(std::uint64_t{1} << (index % 64), std::memory_order_relaxed);
    }

    void Reach(std::uint32_t index, int emptyCell, CellMask free, unsigned layer, Worker& worker) {
        std::atomic_ref<Word> slot(FWords[index]);
        Word word = slot.load(std::memory_order_relaxed);
        const bool connected = Connected(free);
        if (word != 0 && connected) {
            return; // every part of the placement is the one part, already reached
        }
        const int bit = CountCells(free & ((CellMask{1} << emptyCell) - 1));
        if (((word >> bit) & 1U) != 0) {
            return;
        }
        if (word != 0 && LayerOf(word) + 1 == layer) {
            // Being expanded in this very layer: marking the part now would expand it a
            // layer too early.
            worker.Deferred.push_back(MakePart(index, emptyCell));
            return;
        }
        const Word part = connected ? static_cast<Word>((Word{1} << CountCells(free)) - 1)
                                    : FreeBits(PartOf(emptyCell, free), free);
        while (true) {
            const bool fresh = word == 0;
            const Word wanted = fresh ? static_cast<Word>(part | (layer << FFreeBits))
                                      : static_cast<Word>(word | part);
            if (slot.compare_exchange_weak(word, wanted, std::memory_order_relaxed)) {
                if (fresh) {
                    ++worker.Reached;
                    MarkReached(index);
                } else if (LayerOf(word) != layer) {
                    worker.Later.push_back(MakePart(index, emptyCell));
                }
                return;
            }
            // Another worker wrote the word first: it can only have been reached in this
            // layer, or have gained other parts.
            if ((word & part) == part) {
                return;
            }
        }
    }

    // The entries at three bits, or at four when one does not fit three.
    PatternTable Finish() {
        std::optional<TableBytes> packed = Pack(3);
        int bits = 3;
        if (!packed) {
            packed = Pack(4);
            bits = 4;
        }
        FWords = {};
        FReachedBits = {};
        return {FShape, FTiles, bits, std::move(*packed)};
    }

    // The entries at `bits` bits each; nothing when one does not fit three bits (at four, an
    // entry too large is cut down: a smaller entry only weakens the estimate, it never makes it
    // too high). The runs of blocks start on a multiple of eight entries, so that no two
    // workers write to one byte.
    std::optional<TableBytes> Pack(int bits) {
        TableBytes packed(PatternTable::PackedSize(FShape, FCount, bits));
        static_assert(BlocksPerRun % 8 == 0);
        RunClaims blocks(FBlocks, BlocksPerRun, FPool, FStop);
        std::atomic<bool> tooLarge{false};
        FPool.RunOnAll([&](unsigned /*worker*/) {
            Placement cells{};
            while (!tooLarge.load(std::memory_order_relaxed)) {
                const auto run = blocks.Next();
                if (!run) {
                    return;
                }
                for (std::uint64_t block = run->First; block < run->End; ++block) {
                    if (!PackBlock(block, bits, cells, packed)) {
                        tooLarge = true;
                        return;
                    }
                }
            }
        });
        if (tooLarge) {
            return std::nullopt;
        }
        LeaveWhenStopped();
        return packed;
    }

    // Packs the entries of block `block`; false when one is too large for three bits.
    bool PackBlock(std::uint64_t block, int bits, Placement& cells, TableBytes& packed) {
        const int last = FCount - 1;
        const int lastHome = FShape.GoalCell(FTiles[static_cast<std::size_t>(last)]);
        const auto first = static_cast<std::uint32_t>(block * FBlock);
        PlacementCells(first, FCount, FCellCount, cells.data());
        int manhattan = 0; // of the tiles but the last
        CellMask others = 0;
        for (int i = 0; i < last; ++i) {
            const int cell = cells[static_cast<std::size_t>(i)];
            manhattan +=
                FShape.Distance(cell, FShape.GoalCell(FTiles[static_cast<std::size_t>(i)]));
            others |= CellMask{1} << cell;
        }
        CellMask lastCells = FShape.AllCells() & ~others;
        for (std::uint32_t i = 0; i < FBlock; ++i, lastCells &= lastCells - 1) {
            const std::uint32_t index = first + i;
            const Word word = FWords[index];
            if (word == 0) {
                continue; // a placement no position of the board can have
            }
            const int moves = static_cast<int>(LayerOf(word));
            const int distance = manhattan + FShape.Distance(std::countr_zero(lastCells), lastHome);
            if (moves < distance || (moves - distance) % 2 != 0) {
                throw std::logic_error("pattern moves disagree with the Manhattan distance");
            }
            const int entry = EntryFor(moves, distance);
            if (bits == 3 && entry > LargestEntry(3)) {
                return false;
            }
            WriteEntry(packed.data(), static_cast<unsigned>(bits), index,
                       static_cast<unsigned>(std::min(entry, LargestEntry(bits))));
        }
        return true;
    }

    Shape FShape;
    std::vector<std::uint8_t> FTiles;
    int FCount;
    int FCellCount;
    int FFreeBits;
    std::uint64_t FTotal;
    std::uint32_t FBlock;  // placements in a block
    std::uint64_t FBlocks; // blocks in all
    const BuildProgress& FProgress;
    WorkerPool& FPool;
    const StopToken& FStop;
    std::vector<std::uint8_t> FConnected;
    DigitWeights FWeight;
    std::vector<Word> FWords;
    std::vector<std::uint64_t> FReachedBits; // a bit for each placement whose word is not zero
    std::vector<Worker> FWorkers;
    std::uint64_t FReached = 0; // placements reached before the layer being expanded
};

} // namespace

PatternTable BuildPatternTable(const Shape& shape, std::span<const std::uint8_t> tiles,
                               const BuildProgress& progress, WorkerPool* pool,
                               const StopToken& stop) {
    const auto count = static_cast<int>(tiles.size());
    CellMask seen = 0;
    for (const std::uint8_t tile : tiles) {
        if (tile < 1 || tile >= shape.CellCount() || (seen >> tile & 1U) != 0) {
            throw std::invalid_argument("pattern that is not a set of the board's tiles");
        }
        seen |= CellMask{1} << tile;
    }
    if (count < 1 || PlacementCount(shape.CellCount(), count) > MaxPartIndex) {
        throw std::invalid_argument("pattern outside the solver's sizes");
    }
    std::optional<WorkerPool> own;
    if (pool == nullptr) {
        pool = &own.emplace(1);
    }
    // Two bytes a placement when the free cells leave seven bits for the layer.
    if (shape.CellCount() - count <= 9) {
        return TableBuilder<std::uint16_t>(shape, tiles, progress, *pool, stop).Run();
    }
    return TableBuilder<std::uint32_t>(shape, tiles, progress, *pool, stop).Run();
}

} // namespace qx::solver
