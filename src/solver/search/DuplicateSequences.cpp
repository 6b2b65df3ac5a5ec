#include "search/DuplicateSequences.h"

#include "search/MovePruning.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <stdexcept>

namespace qx::solver {

namespace {

// The cells a path of the empty cell covered, in columns and rows from its start.
struct Box {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;

    bool Holds(const Box& other) const {
        return other.Left >= Left && other.Right <= Right && other.Top >= Top &&
               other.Bottom <= Bottom;
    }
    Box With(int col, int row) const {
        return {std::min(Left, col), std::max(Right, col), std::min(Top, row),
                std::max(Bottom, row)};
    }
};

// A key for a tile label on a cell (Zobrist hashing): 0 for a tile on its own cell, so that the
// key of a position, the exclusive or of those of its cells, is 0 for the start and changes
// with the four terms of a move only.
std::uint64_t CellKey(int cell, int label) {
    if (cell == label) {
        return 0;
    }
    // The finaliser of SplitMix64.
    std::uint64_t key = static_cast<std::uint64_t>(cell) << 16 | static_cast<std::uint64_t>(label);
    key += 0x9E3779B97F4A7C15ULL;
    key = (key ^ (key >> 30)) * 0xBF58476D1CE4E5B9ULL;
    key = (key ^ (key >> 27)) * 0x94D049BB133111EBULL;
    return key ^ (key >> 31);
}

// The positions reached so far, by their keys: an open-addressing table of the top 32 bits of
// each key and the sequence that reached it. Two positions may share those bits, so every match
// is checked by playing the stored sequence.
class ReachedTable {
public:
    static constexpr std::uint32_t Free = 0xFFFFFFFF; // no sequence of 15 steps is stored

    ReachedTable() { Resize(16); }

    // The sequences stored under the top bits of `key`, one after another, then Add.
    template <typename Visit> bool AnyOf(std::uint64_t key, const Visit& visit) const {
        const auto top = static_cast<std::uint32_t>(key >> 32);
        for (std::size_t at = Home(top);; at = (at + 1) & FMask) {
            if (FSequence[at] == Free) {
                return false;
            }
            if (FTop[at] == top && visit(StepSequence::Unpacked(FSequence[at]))) {
                return true;
            }
        }
    }

    void Add(std::uint64_t key, const StepSequence& sequence) {
        if (4 * (FCount + 1) > 3 * FSequence.size()) {
            Resize(FBits + 1);
        }
        Put(static_cast<std::uint32_t>(key >> 32), sequence.Packed());
        ++FCount;
    }

private:
    std::size_t Home(std::uint32_t top) const { return top >> (32 - FBits); }

    void Put(std::uint32_t top, std::uint32_t packed) {
        std::size_t at = Home(top);
        while (FSequence[at] != Free) {
            at = (at + 1) & FMask;
        }
        FTop[at] = top;
        FSequence[at] = packed;
    }

    void Resize(int bits) {
        std::vector<std::uint32_t> tops(std::size_t{1} << bits);
        std::vector<std::uint32_t> sequences(tops.size(), Free);
        tops.swap(FTop);
        sequences.swap(FSequence);
        FBits = bits;
        FMask = FSequence.size() - 1;
        for (std::size_t at = 0; at < sequences.size(); ++at) {
            if (sequences[at] != Free) {
                Put(tops[at], sequences[at]);
            }
        }
    }

    std::vector<std::uint32_t> FTop;
    std::vector<std::uint32_t> FSequence;
    int FBits = 0;
    std::size_t FMask = 0;
    std::size_t FCount = 0;
};

class DuplicateFinder {
public:
    explicit DuplicateFinder(int longest)
        : FLongest(longest), FWidth(2 * longest + 3), FOrigin((longest + 1) * (FWidth + 1)),
          FLabels(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FWidth)) {
        // A board without edges, as far as the steps reach: each cell labelled with its own
        // number, the empty cell's label that of the start cell.
        std::iota(FLabels.begin(), FLabels.end(), std::uint16_t{0});
        FPlayed = FLabels;
    }

    std::vector<DuplicateSequence> Run() {
        Judge({}, {}, 0);
        for (int length = 1; length <= FLongest; ++length) {
            const MovePruning shorter(FPruned);
            Descend(shorter, MovePruning::Start, {}, 0, 0, {}, 0, length);
            FPruned.clear();
            std::transform(FFound.begin(), FFound.end(), std::back_inserter(FPruned),
                           [](const DuplicateSequence& found) { return found.Pruned; });
        }
        return std::move(FFound);
    }

private:
    std::uint16_t& Label(std::vector<std::uint16_t>& labels, int cell) const {
        return labels[static_cast<std::size_t>(cell)];
    }

    int CellAt(int col, int row) const { return FOrigin + row * FWidth + col; }

    // Every sequence of `length` steps that holds none of the pruned sequences found so far,
    // below `path`, which takes the empty cell `col` columns and `row` rows from the start
    // after covering `box`, with `key` for its position.
    void Descend(const MovePruning& shorter, MovePruning::State state, StepSequence path, int col,
                 int row, Box box, std::uint64_t key, int length) {
        if (path.Length == length) {
            Judge(path, box, key);
            return;
        }
        for (int s = 0; s < StepCount; ++s) {
            const auto step = static_cast<Step>(s);
            const MovePruning::State next = shorter.Next(state, step);
            if (next == MovePruning::Pruned) {
                continue;
            }
            const int empty = CellAt(col, row);
            const int toCol = col + ColumnsOf(step);
            const int toRow = row + RowsOf(step);
            const int to = CellAt(toCol, toRow);
            const std::uint16_t blank = Label(FLabels, empty);
            const std::uint16_t tile = Label(FLabels, to);
            const std::uint64_t moved = key ^ CellKey(empty, blank) ^ CellKey(to, tile) ^
                                        CellKey(empty, tile) ^ CellKey(to, blank);
            Label(FLabels, empty) = tile;
            Label(FLabels, to) = blank;
            Descend(shorter, next, path.Then(step), toCol, toRow, box.With(toCol, toRow), moved,
                    length);
            Label(FLabels, to) = tile;
            Label(FLabels, empty) = blank;
        }
    }

    // `path`, played on FLabels: a pruned sequence when a sequence stored under its key reaches
    // its position within its box, else stored.
    void Judge(const StepSequence& path, const Box& box, std::uint64_t key) {
        const bool duplicate = FReached.AnyOf(key, [&](const StepSequence& preferred) {
            if (!SamePosition(preferred, box)) {
                return false;
            }
            FFound.push_back({path, preferred});
            return true;
        });
        if (!duplicate) {
            FReached.Add(key, path);
        }
    }

    // Whether `preferred`, played from the start, keeps the empty cell within `box` and leaves
    // the position on FLabels.
    bool SamePosition(const StepSequence& preferred, const Box& box) {
        std::array<int, StepSequence::MaxSteps + 1> cells{};
        cells[0] = FOrigin;
        Box covered;
        int col = 0;
        int row = 0;
        for (int at = 0; at < preferred.Length; ++at) {
            const Step step = preferred.At(at);
            col += ColumnsOf(step);
            row += RowsOf(step);
            covered = covered.With(col, row);
            const auto from = static_cast<std::size_t>(at);
            cells[from + 1] = CellAt(col, row);
            std::swap(Label(FPlayed, cells[from]), Label(FPlayed, cells[from + 1]));
        }
        bool same = box.Holds(covered);
        // Outside the box neither moved a tile.
        for (int r = box.Top; same && r <= box.Bottom; ++r) {
            for (int c = box.Left; c <= box.Right; ++c) {
                const int cell = CellAt(c, r);
                if (Label(FPlayed, cell) != Label(FLabels, cell)) {
                    same = false;
                    break;
                }
            }
        }
        for (auto at = static_cast<std::size_t>(preferred.Length); at > 0; --at) {
            std::swap(Label(FPlayed, cells[at]), Label(FPlayed, cells[at - 1]));
        }
        return same;
    }

    int FLongest;
    int FWidth;                         // of the board without edges, which the steps never leave
    int FOrigin;                        // the start cell
    std::vector<std::uint16_t> FLabels; // the position the search is at
    std::vector<std::uint16_t> FPlayed; // where a stored sequence is played to compare
    ReachedTable FReached;
    std::vector<StepSequence> FPruned; // the pruned sequences of FFound
    std::vector<DuplicateSequence> FFound;
};

} // namespace

std::vector<DuplicateSequence> FindDuplicateSequences(int longest) {
    if (longest < 0 || longest > StepSequence::MaxSteps) {
        throw std::invalid_argument("duplicate sequences of an unknown length");
    }
    return DuplicateFinder(longest).Run();
}

} // namespace qx::solver
