#include "tables/PatternTable.h"

#include "base/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <sys/mman.h>
#include <utility>

namespace qx::solver {

std::uint64_t PlacementCount(int cells, int tiles) {
    std::uint64_t count = 1;
    for (int i = 0; i < tiles; ++i) {
        count *= static_cast<std::uint64_t>(cells - i);
    }
    return count;
}

void PlacementCells(std::uint32_t index, int count, int cellCount, std::uint8_t* cellOfTile) {
    std::array<unsigned, MaxCells> digits{};
    for (int i = count - 1; i >= 0; --i) {
        const auto base = static_cast<std::uint32_t>(cellCount - i);
        digits[static_cast<std::size_t>(i)] = index % base;
        index /= base;
    }
    CellMask taken = 0;
    for (int i = 0; i < count; ++i) {
        unsigned skip = digits[static_cast<std::size_t>(i)];
        int cell = 0;
        while (((taken >> cell) & 1U) != 0 || skip-- != 0) {
            ++cell;
        }
        cellOfTile[i] = static_cast<std::uint8_t>(cell);
        taken |= CellMask{1} << cell;
    }
}

namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;

} // namespace

TableBytes::TableBytes(std::size_t size) : FSize(size) {
    if (size == 0) {
        return;
    }
    // Large pages serve only whole, aligned stretches; smaller tables fit the cache anyway.
    const bool large = size >= LargePage;
    const std::size_t alignment = large ? LargePage : 64;
    const std::size_t whole = (size + alignment - 1) / alignment * alignment;
    // NOLINTNEXTLINE(*-no-malloc,*-owning-memory): the alignment needs aligned_alloc
    auto* bytes = static_cast<std::uint8_t*>(std::aligned_alloc(alignment, whole));
    if (bytes == nullptr) {
        throw std::bad_alloc();
    }
#ifdef MADV_HUGEPAGE
    if (large) {
        ::madvise(bytes, whole, MADV_HUGEPAGE); // only advice: without it, small pages serve
    }
#endif
    std::memset(bytes, 0, size);
    FData.reset(bytes);
}

void TableBytes::Release::operator()(std::uint8_t* bytes) const {
    std::free(bytes); // NOLINT(*-no-malloc,*-owning-memory): allocated by std::aligned_alloc
}

PatternTable::PatternTable(const Shape& shape, std::vector<std::uint8_t> tiles, int entryBits,
                           TableBytes packed)
    : FShape(shape), FTiles(std::move(tiles)),
      FEntries(PlacementCount(shape.CellCount(), static_cast<int>(FTiles.size()))),
      FBits(static_cast<unsigned>(entryBits)), FMask((1U << FBits) - 1),
      FPacked(std::move(packed)) {
    if (entryBits != 3 && entryBits != 4) {
        throw std::invalid_argument("pattern table entries of neither three nor four bits");
    }
    if (FPacked.size() != PackedSize(shape, static_cast<int>(FTiles.size()), entryBits)) {
        throw std::invalid_argument("pattern table of the wrong size");
    }
}

std::size_t PatternTable::PackedSize(const Shape& shape, int tileCount, int entryBits) {
    const std::uint64_t bits =
        PlacementCount(shape.CellCount(), tileCount) * static_cast<std::uint64_t>(entryBits);
    return static_cast<std::size_t>((bits + 7) / 8 + 1);
}

namespace {

// A placement and a cell of one of its parts, in one word: the index above the five bits of the
// cell. The lists of them can grow to millions in a layer.
using Part = std::uint32_t;
constexpr std::uint64_t MaxPartIndex = std::uint64_t{1} << 27;

Part MakePart(std::uint32_t index, int cell) {
    return (index << 5U) | static_cast<std::uint32_t>(cell);
}
std::uint32_t IndexOfPart(Part part) {
    return part >> 5U;
}
int CellOfPart(Part part) {
    return static_cast<int>(part & 31U);
}

// Whether each set of cells of a board of at most 16 cells is connected: most sets of free
// cells are, and then the part of the empty cell is all of them without a flood fill.
std::vector<std::uint8_t> ConnectedSets(const Shape& shape) {
    if (shape.CellCount() > 16) {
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
// The workers share each layer: they take blocks of placements in turn and mark what they
// reach with compare-and-swap, so that a word never loses a bit another worker set. A word of
// the layer being expanded is never written during that layer (see Reach), so the region
// bits a worker expands stay as they were when the layer began.
template <typename Word> class TableBuilder {
public:
    TableBuilder(const Shape& shape, std::span<const std::uint8_t> tiles,
                 const BuildProgress& progress, WorkerPool& pool)
        : FShape(shape), FTiles(tiles.begin(), tiles.end()), FCount(static_cast<int>(tiles.size())),
          FCellCount(shape.CellCount()), FFreeBits(FCellCount - FCount),
          FTotal(PlacementCount(FCellCount, FCount)),
          FBlock(static_cast<std::uint32_t>(FCellCount - FCount + 1)), FProgress(progress),
          FPool(pool), FConnected(ConnectedSets(shape)), FWorkers(pool.Size()) {
        FWeight[static_cast<std::size_t>(FCount - 1)] = 1;
        for (int i = FCount - 2; i >= 0; --i) {
            FWeight[static_cast<std::size_t>(i)] = FWeight[static_cast<std::size_t>(i) + 1] *
                                                   static_cast<std::uint32_t>(FCellCount - i - 1);
        }
    }

    PatternTable Run() {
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
        std::uint64_t reached = 1;
        // The parts reached late in the layer before, as the workers gathered them.
        std::vector<std::vector<Part>> later(FWorkers.size());

        for (unsigned layer = 0;; ++layer) {
            if (layer + 1 > MaxLayer()) {
                throw std::logic_error("pattern table deeper than its words can count");
            }
            for (Worker& worker : FWorkers) {
                worker.Reached = 0;
                worker.Published = 0;
            }
            FReachedBefore = reached;
            FNextBlock = 0;
            FNextLater = 0;
            FPool.RunOnAll([&](unsigned worker) { ExpandLayer(layer, later, FWorkers[worker]); });
            bool more = false;
            for (std::size_t n = 0; n < FWorkers.size(); ++n) {
                Worker& worker = FWorkers[n];
                reached += worker.Reached;
                later[n].swap(worker.Later);
                worker.Later.clear();
                worker.Later.shrink_to_fit();
                // Parts of placements of the layer just expanded, reached one layer later.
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
            if (reached == FReachedBefore && !more) {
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

    static constexpr std::uint64_t BlocksPerTake = 256;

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
        if (!FConnected.empty() && FConnected[free] != 0) {
            return free;
        }
        return FShape.Flood(CellMask{1} << cell, free);
    }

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

    // The placements that differ only in the cell of the last tile lie next to each other;
    // each block of them is decoded once.
    void ExpandLayer(unsigned layer, const std::vector<std::vector<Part>>& laterParts,
                     Worker& worker) {
        const int last = FCount - 1;
        const std::uint64_t blocks = (FTotal + FBlock - 1) / FBlock;
        Placement cells{};
        while (true) {
            const std::uint64_t take = FNextBlock.fetch_add(BlocksPerTake);
            if (take >= blocks) {
                break;
            }
            worker.Published.store(worker.Reached, std::memory_order_relaxed);
            if (FProgress && &worker == FWorkers.data() && take % (BlocksPerTake * 64) == 0) {
                const std::uint64_t reached = std::accumulate(
                    FWorkers.begin(), FWorkers.end(), FReachedBefore,
                    [](std::uint64_t sum, const Worker& other) {
                        return sum + other.Published.load(std::memory_order_relaxed);
                    });
                FProgress(static_cast<double>(reached) / static_cast<double>(FTotal));
            }
            const std::uint64_t end = std::min(blocks, take + BlocksPerTake);
            std::uint64_t decoded = blocks; // the block whose cells `cells` holds
            for (std::uint64_t block = take; block < end; ++block) {
                const auto first = static_cast<std::uint32_t>(block * FBlock);
                bool any = false;
                for (std::uint32_t i = 0; i < FBlock; ++i) {
                    const Word word = Load(first + i);
                    any = any || (word != 0 && LayerOf(word) == layer);
                }
                if (!any) {
                    continue;
                }
                if (decoded + 1 == block) {
                    NextBlock(cells);
                } else {
                    PlacementCells(first, FCount, FCellCount, cells.data());
                }
                decoded = block;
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
                    if (!FConnected.empty() && FConnected[free] != 0) {
                        Expand(first + i, cells, free, layer + 1, worker);
                        continue;
                    }
                    CellMask rest = CellsOfFreeBits(
                        static_cast<Word>(word & ((Word{1} << FFreeBits) - 1)), free);
                    while (rest != 0) {
                        const CellMask part = PartOf(std::countr_zero(rest), free);
                        Expand(first + i, cells, part, layer + 1, worker);
                        rest &= ~part;
                    }
                }
            }
        }
        const std::size_t total = std::accumulate(
            laterParts.begin(), laterParts.end(), std::size_t{0},
            [](std::size_t sum, const std::vector<Part>& parts) { return sum + parts.size(); });
        constexpr std::size_t PartsPerTake = 64;
        for (std::size_t take = FNextLater.fetch_add(PartsPerTake); take < total;
             take = FNextLater.fetch_add(PartsPerTake)) {
            std::size_t list = 0;
            std::size_t at = take;
            while (at >= laterParts[list].size()) {
                at -= laterParts[list++].size();
            }
            for (std::size_t n = take; n < std::min(total, take + PartsPerTake); ++n, ++at) {
                while (at >= laterParts[list].size()) {
                    at -= laterParts[list++].size();
                }
                const Part part = laterParts[list][at];
                const std::uint32_t index = IndexOfPart(part);
                PlacementCells(index, FCount, FCellCount, cells.data());
                const CellMask free = FShape.AllCells() & ~Occupied(cells);
                Expand(index, cells, PartOf(CellOfPart(part), free), layer + 1, worker);
            }
        }
    }

    // Every move of a pattern tile into the part `area` that the empty cell can reach, from
    // the placement `cells` whose index is `index`. A move changes the index digit of the tile
    // that moves, and those of the later tiles that stand between its two cells: a step along
    // a row changes no other digit.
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
                const int step = to > from ? 1 : -1;
                const int low = std::min(from, to);
                const int high = std::max(from, to);
                auto moved = static_cast<std::int64_t>(to - from);
                std::int64_t others = 0;
                for (CellMask between = occupied & ((CellMask{1} << high) - (CellMask{2} << low));
                     between != 0; between &= between - 1) {
                    const int j = tileOn[static_cast<std::size_t>(std::countr_zero(between))];
                    if (j < i) {
                        moved -= step;
                    } else {
                        others +=
                            step * static_cast<std::int64_t>(FWeight[static_cast<std::size_t>(j)]);
                    }
                }
                Move& move = moves[count++];
                move.Index = static_cast<std::uint32_t>(
                    static_cast<std::int64_t>(index) +
                    moved * static_cast<std::int64_t>(FWeight[static_cast<std::size_t>(i)]) +
                    others);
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

    bool Connected(CellMask free) const { return !FConnected.empty() && FConnected[free] != 0; }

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

    // The entries at `bits` bits each; nothing when one does not fit them (at four bits, an
    // entry too large is cut down: a smaller entry only weakens the estimate, it never makes
    // it too high). The workers take runs of whole blocks that start on a multiple of eight
    // entries, so that no two of them write to one byte.
    std::optional<TableBytes> Pack(int bits) {
        TableBytes packed(PatternTable::PackedSize(FShape, FCount, bits));
        const int largest = bits == 3 ? 7 : PatternTable::MaxEntry;
        const int last = FCount - 1;
        const int lastHome = FShape.GoalCell(FTiles[static_cast<std::size_t>(last)]);
        const std::uint64_t blocks = (FTotal + FBlock - 1) / FBlock;
        static_assert(BlocksPerTake % 8 == 0);
        std::atomic<std::uint64_t> next{0};
        std::atomic<bool> disagree{false};
        std::atomic<bool> tooLarge{false};
        FPool.RunOnAll([&](unsigned /*worker*/) {
            Placement cells{};
            for (std::uint64_t take = next.fetch_add(BlocksPerTake); take < blocks;
                 take = next.fetch_add(BlocksPerTake)) {
                const std::uint64_t end = std::min(blocks, take + BlocksPerTake);
                for (std::uint64_t block = take; block < end; ++block) {
                    const auto first = static_cast<std::uint32_t>(block * FBlock);
                    PlacementCells(first, FCount, FCellCount, cells.data());
                    int manhattan = 0;
                    CellMask others = 0;
                    for (int i = 0; i < last; ++i) {
                        const int cell = cells[static_cast<std::size_t>(i)];
                        manhattan += FShape.Distance(
                            cell, FShape.GoalCell(FTiles[static_cast<std::size_t>(i)]));
                        others |= CellMask{1} << cell;
                    }
                    CellMask lastCells = FShape.AllCells() & ~others;
                    for (std::uint32_t i = 0; i < FBlock; ++i, lastCells &= lastCells - 1) {
                        const std::uint32_t index = first + i;
                        const Word word = FWords[index];
                        if (word == 0) {
                            continue; // a placement no position of the board can have
                        }
                        const int excess = static_cast<int>(LayerOf(word)) - manhattan -
                                           FShape.Distance(std::countr_zero(lastCells), lastHome);
                        if (excess < 0 || excess % 2 != 0) {
                            disagree = true;
                            return;
                        }
                        if (excess / 2 > largest && bits == 3) {
                            tooLarge = true;
                            return;
                        }
                        const auto entry = static_cast<unsigned>(std::min(excess / 2, largest));
                        const std::uint64_t bit =
                            std::uint64_t{index} * static_cast<unsigned>(bits);
                        packed[bit >> 3] |= static_cast<std::uint8_t>(entry << (bit & 7U));
                        if ((bit & 7U) + static_cast<unsigned>(bits) > 8) {
                            packed[(bit >> 3) + 1] |=
                                static_cast<std::uint8_t>(entry >> (8 - (bit & 7U)));
                        }
                    }
                }
                if (tooLarge) {
                    return;
                }
            }
        });
        if (disagree) {
            throw std::logic_error("pattern moves disagree with the Manhattan distance");
        }
        if (tooLarge) {
            return std::nullopt;
        }
        return packed;
    }

    Shape FShape;
    std::vector<std::uint8_t> FTiles;
    int FCount;
    int FCellCount;
    int FFreeBits;
    std::uint64_t FTotal;
    std::uint32_t FBlock;
    const BuildProgress& FProgress;
    WorkerPool& FPool;
    std::vector<std::uint8_t> FConnected;
    std::array<std::uint32_t, MaxCells> FWeight{}; // the value of one in each index digit
    std::vector<Word> FWords;
    std::vector<std::uint64_t> FReachedBits; // a bit for each placement whose word is not zero
    std::vector<Worker> FWorkers;
    std::uint64_t FReachedBefore = 0;
    std::atomic<std::uint64_t> FNextBlock{0};
    std::atomic<std::size_t> FNextLater{0};
};

} // namespace

PatternTable BuildPatternTable(const Shape& shape, std::span<const std::uint8_t> tiles,
                               const BuildProgress& progress, WorkerPool* pool) {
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
        return TableBuilder<std::uint16_t>(shape, tiles, progress, *pool).Run();
    }
    return TableBuilder<std::uint32_t>(shape, tiles, progress, *pool).Run();
}

} // namespace qx::solver
