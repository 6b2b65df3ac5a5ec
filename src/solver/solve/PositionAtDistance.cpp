#include "solve/PositionAtDistance.h"

#include "base/RandomPosition.h"
#include "base/Shape.h"
#include "solve/SolveBoard.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace qx::solver {

namespace {

// At most 10!/2 positions, 1 814 400: a few megabytes and a fraction of a second breadth first.
constexpr int WholeSearchCells = 10;

// Random positions drawn to start a walk from, and the most positions solved before a walk
// outward gives up.
constexpr int StartSamples = 8;
constexpr int MostSolved = 6000;

// The farthest positions from the goal (a corner's empty cell) on the boards of 11 to 16 cells
// with two rows or more, as published breadth-first searches of the whole boards found them
// (80 moves on 4x4 among them); the same tables give the smaller boards' figures that
// WholeBoard finds here itself: 6 on 2x2, 21 on 2x3, 36 on 2x4, 55 on 2x5, 31 on 3x3.
// Each: the columns, the rows, the moves of the farthest positions.
constexpr std::array<std::array<int, 3>, 6> Known{{
    {3, 4, 53},
    {2, 6, 80},
    {2, 7, 108},
    {3, 5, 84},
    {2, 8, 140},
    {4, 4, 80},
}};

std::optional<int> KnownFarthestDistance(int cols, int rows) {
    if (cols == 1 || rows == 1) {
        return cols * rows - 1; // the empty cell at the other end, the tiles in order
    }
    const auto* known = std::find_if(Known.begin(), Known.end(), [&](const auto& board) {
        return (board[0] == cols && board[1] == rows) || (board[0] == rows && board[1] == cols);
    });
    return known != Known.end() ? std::optional<int>((*known)[2]) : std::nullopt;
}

// The cells next to `cell` on a board of `cols` x `rows`.
std::vector<std::size_t> NextTo(std::size_t cell, int cols, int rows) {
    const auto width = static_cast<std::size_t>(cols);
    const std::size_t count = width * static_cast<std::size_t>(rows);
    std::vector<std::size_t> cells;
    if (cell >= width) {
        cells.push_back(cell - width);
    }
    if (cell + width < count) {
        cells.push_back(cell + width);
    }
    if (cell % width != 0) {
        cells.push_back(cell - 1);
    }
    if (cell % width + 1 < width) {
        cells.push_back(cell + 1);
    }
    return cells;
}

std::vector<std::int32_t> Goal(int cols, int rows) {
    std::vector<std::int32_t> cells(static_cast<std::size_t>(cols) *
                                    static_cast<std::size_t>(rows));
    std::iota(cells.begin(), cells.end() - 1, 1);
    cells.back() = 0;
    return cells;
}

// Breadth first from the goal over every position of a board of at most WholeSearchCells
// cells, each kept as its cells' tiles, four bits a cell, and known by its rank among the
// orders of the cells.
class WholeBoard {
public:
    WholeBoard(int cols, int rows)
        : FCols(cols), FRows(rows), FCount(static_cast<std::size_t>(cols * rows)) {
        FFactorials[0] = 1;
        for (std::size_t n = 1; n < FFactorials.size(); ++n) {
            FFactorials[n] = FFactorials[n - 1] * n;
        }
    }

    DistantPosition At(int distance, std::mt19937_64& engine) {
        std::vector<bool> seen(FFactorials[FCount], false);
        std::vector<std::uint64_t> queue{Pack(Goal(FCols, FRows))};
        seen[Rank(queue.front())] = true;
        std::size_t layer = 0; // where the positions `depth` moves from the goal begin
        std::size_t end = 1;   // and end, in the queue
        for (int depth = 0; depth < distance;) {
            for (std::size_t at = layer; at < end; ++at) {
                const std::uint64_t position = queue[at];
                const std::size_t empty = EmptyCell(position);
                for (const std::size_t cell : NextTo(empty, FCols, FRows)) {
                    const std::uint64_t next = Slide(position, cell, empty);
                    const std::size_t rank = Rank(next);
                    if (!seen[rank]) {
                        seen[rank] = true;
                        queue.push_back(next);
                    }
                }
            }
            layer = end;
            end = queue.size();
            if (layer == end) {
                return {DistantPosition::Outcome::TooFar, {}, depth, 0};
            }
            ++depth;
        }
        const std::size_t drawn = layer + UniformBelow(end - layer, engine);
        return {DistantPosition::Outcome::Found, Unpack(queue[drawn]), 0, 0};
    }

private:
    static constexpr unsigned Bits = 4;
    static constexpr std::uint64_t CellBits = (1U << Bits) - 1;

    std::uint64_t Pack(const std::vector<std::int32_t>& cells) const {
        std::uint64_t packed = 0;
        for (std::size_t cell = 0; cell < FCount; ++cell) {
            packed |= static_cast<std::uint64_t>(cells[cell]) << (Bits * cell);
        }
        return packed;
    }
    std::vector<std::int32_t> Unpack(std::uint64_t packed) const {
        std::vector<std::int32_t> cells(FCount);
        for (std::size_t cell = 0; cell < FCount; ++cell) {
            cells[cell] = static_cast<std::int32_t>((packed >> (Bits * cell)) & CellBits);
        }
        return cells;
    }
    std::size_t EmptyCell(std::uint64_t packed) const {
        for (std::size_t cell = 0; cell < FCount; ++cell) {
            if (((packed >> (Bits * cell)) & CellBits) == 0) {
                return cell;
            }
        }
        throw std::logic_error("a position without an empty cell");
    }
    // The tile on `from` moved into the empty cell `empty`.
    static std::uint64_t Slide(std::uint64_t packed, std::size_t from, std::size_t empty) {
        const std::uint64_t tile = (packed >> (Bits * from)) & CellBits;
        return (packed & ~(CellBits << (Bits * from))) | (tile << (Bits * empty));
    }
    // Its rank among the orders of the cells' tiles (0 the empty cell): each tile counts the
    // smaller tiles that stand after it.
    std::size_t Rank(std::uint64_t packed) const {
        CellMask after = (CellMask{1} << FCount) - 1;
        std::size_t rank = 0;
        for (std::size_t cell = 0; cell < FCount; ++cell) {
            const auto tile = static_cast<unsigned>((packed >> (Bits * cell)) & CellBits);
            rank += static_cast<std::size_t>(CountCells(after & ((CellMask{1} << tile) - 1))) *
                    FFactorials[FCount - 1 - cell];
            after &= ~(CellMask{1} << tile);
        }
        return rank;
    }

    int FCols;
    int FRows;
    std::size_t FCount;
    // 10! = 3 628 800 at most: a size_t of any system holds every rank.
    std::array<std::size_t, WholeSearchCells + 1> FFactorials{};
};

// A position on the way of a walk outward, and the neighbours it has yet to try.
struct WalkStep {
    std::vector<std::int32_t> Cells;
    int At = 0;                       // moves from the goal
    std::vector<std::size_t> Untried; // the cells whose tile may slide next
};

// Walks over a board of more than WholeSearchCells cells, each step checked by the shortest
// search.
class Walk {
public:
    Walk(int cols, int rows, std::mt19937_64& engine, const SolveContext& context)
        : FCols(cols), FRows(rows), FEngine(engine), FContext(context) {}

    DistantPosition At(int distance) {
        while (FSolved < MostSolved) {
            // Random positions until one is as far as asked or farther: a walk inward from it,
            // or outward from the goal when that is shorter, gets there. Failing that, the
            // farthest of them starts a walk outward.
            std::vector<std::int32_t> farthest;
            int farthestAt = -1;
            FAt = 0;
            for (int sample = 0; sample < StartSamples; ++sample) {
                std::vector<std::int32_t> cells = RandomPosition(FCols, FRows, FEngine);
                const int at = Distance(cells);
                if (at >= distance && at - distance < distance) {
                    return Inward(std::move(cells), at, distance);
                }
                if (at >= distance) {
                    return Outward(Goal(FCols, FRows), 0, distance);
                }
                if (at > farthestAt) {
                    farthest = std::move(cells);
                    farthestAt = at;
                }
            }
            DistantPosition found = Outward(farthest, farthestAt, distance);
            if (found.Result == DistantPosition::Outcome::Found) {
                return found;
            }
        }
        return {DistantPosition::Outcome::NotFound, {}, 0, FSolved};
    }

private:
    // Every position but the goal has a neighbour one move nearer: the walk never stops short.
    DistantPosition Inward(std::vector<std::int32_t> cells, int at, int distance) {
        for (; at > distance; --at) {
            FAt = at;
            for (const std::size_t cell : Neighbours(cells)) {
                std::vector<std::int32_t> next = Slid(cells, cell);
                if (Distance(next) == at - 1) {
                    cells = std::move(next);
                    break;
                }
            }
        }
        return {DistantPosition::Outcome::Found, cells, 0, FSolved};
    }

    // Depth first: from a position with no farther neighbour the walk goes back a step and
    // tries the next neighbour there, until the distance is reached or MostSolved positions
    // have been solved.
    DistantPosition Outward(const std::vector<std::int32_t>& start, int at, int distance) {
        std::vector<WalkStep> path;
        path.push_back({start, at, Neighbours(start)});
        while (!path.empty() && FSolved < MostSolved) {
            WalkStep& top = path.back(); // until a step is added
            if (top.At == distance) {
                return {DistantPosition::Outcome::Found, top.Cells, 0, FSolved};
            }
            if (top.Untried.empty()) {
                path.pop_back();
                continue;
            }
            FAt = top.At;
            const std::size_t cell = top.Untried.back();
            top.Untried.pop_back();
            std::vector<std::int32_t> next = Slid(top.Cells, cell);
            const int nextAt = top.At + 1;
            if (Distance(next) == nextAt) {
                std::vector<std::size_t> untried = Neighbours(next);
                path.push_back({std::move(next), nextAt, std::move(untried)});
            }
        }
        return {DistantPosition::Outcome::NotFound, {}, 0, FSolved};
    }

    int Distance(const std::vector<std::int32_t>& cells) {
        ++FSolved;
        // Who hears of the search hears how far the walk has come instead.
        SearchObserver observer;
        if (FContext.Observer) {
            observer = [&heard = FContext.Observer, at = FAt](const SearchStatus&) {
                heard({0, 0, AnswerStage::Walking, at});
            };
        }
        const SolveContext context{FContext.Tables, FContext.Pool, observer, FContext.Stop};
        const SolvedBoard solved = SolveBoard(FCols, FRows, cells, context);
        if (solved.Outcome != SolvedBoard::Verdict::Answered || !solved.Found.Shortest()) {
            throw std::logic_error("a position without its shortest solution");
        }
        return static_cast<int>(solved.Found.Tiles.size());
    }

    // The cells next to the empty cell of `cells`, in a random order.
    std::vector<std::size_t> Neighbours(const std::vector<std::int32_t>& cells) {
        const auto empty =
            static_cast<std::size_t>(std::find(cells.begin(), cells.end(), 0) - cells.begin());
        std::vector<std::size_t> next = NextTo(empty, FCols, FRows);
        for (std::size_t left = next.size(); left > 1; --left) {
            std::swap(next[left - 1], next[UniformBelow(left, FEngine)]);
        }
        return next;
    }

    // `cells` after the tile on `cell` slid into the empty cell.
    static std::vector<std::int32_t> Slid(std::vector<std::int32_t> cells, std::size_t cell) {
        std::swap(*std::find(cells.begin(), cells.end(), 0), cells[cell]);
        return cells;
    }

    int FCols;
    int FRows;
    std::mt19937_64& FEngine;
    const SolveContext& FContext;
    int FSolved = 0;
    int FAt = 0; // the distance of the position the walk is at
};

} // namespace

DistantPosition PositionAtDistance(int cols, int rows, int distance, std::mt19937_64& engine,
                                   const SolveContext& context) {
    if (cols * rows <= WholeSearchCells) {
        return WholeBoard(cols, rows).At(distance, engine);
    }
    const std::optional<int> farthest = KnownFarthestDistance(cols, rows);
    if (!farthest) {
        throw std::invalid_argument("a board not answered shortest");
    }
    if (distance > *farthest) {
        return {DistantPosition::Outcome::TooFar, {}, *farthest, 0};
    }
    return Walk(cols, rows, engine, context).At(distance);
}

} // namespace qx::solver
