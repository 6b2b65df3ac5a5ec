#include "short/LinePeeling.h"

#include "short/GroupSearch.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace qx::solver {

namespace {

// The tiles of a line brought home together, and the weight of the search for them, in tenths:
// tiles brought home together find ways that serve several at once, and a search that grows
// fast with each tile is kept in bounds by the weight (bench/short_figures.md).
constexpr std::size_t GroupSize = 4;
constexpr int GroupWeight = 25;
// A search for a group that expands this many positions gives up, and its tiles go home two
// at a time, by the fewest moves.
constexpr std::uint64_t GroupNodes = 200'000;
constexpr std::size_t PairSize = 2;

// How many of the `left` tiles of a line to bring home next, at most `size`, but never leaving
// one alone at the end. The last tile of a line cannot go home by itself without moving the one
// before it; with its neighbour the search finds the detour the two need.
std::size_t NextGroup(std::size_t left, std::size_t size) {
    const std::size_t take = std::min(size, left);
    return left - take == 1 ? take - 1 : take;
}

// The tiles whose goals are `count` cells of `line` from its `first` on.
std::vector<int> TilesOf(const std::vector<int>& line, std::size_t first, std::size_t count) {
    std::vector<int> tiles;
    for (std::size_t i = first; i < first + count; ++i) {
        tiles.push_back(line[i] + 1);
    }
    return tiles;
}

// Brings the tiles of the line of cells `line` home, GroupSize at a time where the search finds
// how within GroupNodes, else two at a time, and takes their cells from `open`.
void PlaceLine(TrackedPosition& board, const std::vector<int>& line, CellSet& open) {
    for (std::size_t i = 0; i < line.size();) {
        std::size_t together = NextGroup(line.size() - i, GroupSize);
        GroupSearchResult placed =
            PlaceGroup(board.Now(), {TilesOf(line, i, together), open, {}},
                       {.WeightTenths = GroupWeight, .NodeLimit = GroupNodes});
        if (placed.Outcome == SearchOutcome::GaveUp) {
            together = NextGroup(line.size() - i, PairSize);
            placed = PlaceGroup(board.Now(), {TilesOf(line, i, together), open, {}}, {});
        }
        if (placed.Outcome != SearchOutcome::Found) {
            throw std::logic_error("tiles that cannot be brought home");
        }
        for (const int tile : placed.Placements.front().Tiles) {
            board.PressTile(tile);
        }
        for (std::size_t j = i; j < i + together; ++j) {
            open.reset(static_cast<std::size_t>(line[j]));
        }
        i += together;
    }
}

} // namespace

SubBoard PeelLines(TrackedPosition& board, SubBoard part, const PartFinished& finished) {
    CellSet open;
    for (int cell = 0; cell < part.CellCount(); ++cell) {
        open.set(static_cast<std::size_t>(part.BoardCell(board, cell)));
    }
    while (part.CellCount() > 1 && !finished(part.Cols, part.Rows)) {
        const bool row = part.Rows >= part.Cols;
        const int length = row ? part.Cols : part.Rows;
        std::vector<int> line;
        line.reserve(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            line.push_back(part.BoardCell(board, row ? i : i * part.Cols));
        }
        PlaceLine(board, line, open);
        if (row) {
            ++part.Top;
            --part.Rows;
        } else {
            ++part.Left;
            --part.Cols;
        }
    }
    return part;
}

} // namespace qx::solver
