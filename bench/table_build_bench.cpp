// The build times of the search tables of every board of at most 16 cells, which decide the
// boards that get a quick set first (tables/TableLayout.cpp), and how the quick sets search.
//
//  1. Each board's own set and its quick set, when it has one, built in memory by as many
//     workers as given (the table build's own code, no files): seconds and entries of each set.
//  2. For each board with a quick set, random positions searched with the quick set and with the
//     own one: nodes and seconds, mean and the slowest.
//
//   qx_table_build_bench [--workers N] [--positions M] [--only COLSxROWS]
//     N workers (all the process may use by default), M random positions a board (20)
#include "base/Shape.h"
#include "base/Solvability.h"
#include "base/WorkerPool.h"
#include "search/Heuristic.h"
#include "search/IterativeDeepening.h"
#include "tables/PlacementIndex.h"
#include "tables/TableBuilder.h"
#include "tables/TableSet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace qx::solver;
using Clock = std::chrono::steady_clock;

constexpr unsigned Seed = 20250611;

// The nodes after which a search with the quick set gives up for the own set
// (search/ShortestAnswer.cpp).
constexpr std::uint64_t QuickNodeLimit = 30'000'000;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

struct BuiltSet {
    std::vector<TableLease> Tables;
    double Seconds = 0;
    double Entries = 0;
};

BuiltSet Build(const TableSet& set, WorkerPool& pool) {
    BuiltSet built;
    const Clock::time_point start = Clock::now();
    for (const auto& tiles : set.Layout.Patterns) {
        built.Tables.push_back(
            std::make_shared<const PatternTable>(BuildPatternTable(set.Board, tiles, {}, &pool)));
        built.Entries += static_cast<double>(
            PlacementCount(set.Board.CellCount(), static_cast<int>(tiles.size())));
    }
    built.Seconds = Seconds(start);
    return built;
}

std::vector<Cells> RandomPositions(const Shape& shape, int count) {
    std::mt19937 random(Seed);
    std::vector<Cells> positions;
    while (static_cast<int>(positions.size()) < count) {
        Cells cells{};
        for (int cell = 0; cell < shape.CellCount(); ++cell) {
            cells[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(cell);
        }
        std::shuffle(cells.begin(), cells.begin() + shape.CellCount(), random);
        const std::vector<std::int32_t> values(cells.begin(), cells.begin() + shape.CellCount());
        if (IsSolvable(shape.Cols(), shape.Rows(), values)) {
            positions.push_back(cells);
        }
    }
    return positions;
}

void SearchWith(const char* what, const TableSet& set, const BuiltSet& built,
                const std::vector<Cells>& positions, WorkerPool& pool) {
    const Heuristic heuristic(set.Board, built.Tables, set.Layout.Partitions);
    SearchSettings settings;
    settings.Pool = &pool;
    double nodes = 0;
    double seconds = 0;
    double slowest = 0;
    double mostNodes = 0;
    double length = 0;
    int beyond = 0;
    for (const Cells& cells : positions) {
        const Clock::time_point start = Clock::now();
        const Solution solution = SolveOptimally(heuristic, cells, settings);
        const double took = Seconds(start);
        nodes += static_cast<double>(solution.Nodes);
        mostNodes = std::max(mostNodes, static_cast<double>(solution.Nodes));
        seconds += took;
        slowest = std::max(slowest, took);
        length += static_cast<double>(solution.Tiles.size());
        beyond += solution.Nodes > QuickNodeLimit ? 1 : 0;
    }
    const auto count = static_cast<double>(positions.size());
    std::printf("    %-5s set: mean %.1f moves, mean %.0f nodes (most %.0f, %d beyond the quick "
                "search's limit), mean %.3f s, slowest %.3f s\n",
                what, length / count, nodes / count, mostNodes, beyond, seconds / count, slowest);
}

} // namespace

int main(int argc, char* argv[]) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    unsigned workers = 0;
    int count = 20;
    std::optional<std::pair<int, int>> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--workers" && i + 1 < argc) {
            workers = static_cast<unsigned>(std::atoi(argv[++i]));
        } else if (arg == "--positions" && i + 1 < argc) {
            count = std::atoi(argv[++i]);
        } else if (arg == "--only" && i + 1 < argc) {
            int cols = 0;
            int rows = 0;
            if (std::sscanf(argv[++i], "%dx%d", &cols, &rows) != 2) {
                std::fprintf(stderr, "--only COLSxROWS\n");
                return 2;
            }
            only = std::pair{cols, rows};
        } else {
            std::fprintf(stderr, "usage: qx_table_build_bench [--workers N] [--positions M] "
                                 "[--only COLSxROWS]\n");
            return 2;
        }
    }
    WorkerPool pool(workers);
    std::printf("== the tables of the boards of at most 16 cells, built by %u workers\n",
                pool.Size());
    for (int cells = 2; cells <= 16; ++cells) {
        for (int rows = 1; rows * rows <= cells; ++rows) {
            if (cells % rows != 0) {
                continue;
            }
            const Shape shape(cells / rows, rows); // the wide form, as the search has it
            if (only && (shape.Cols() != only->first || shape.Rows() != only->second)) {
                continue;
            }
            const TableSet own = OwnTables(shape);
            const BuiltSet full = Build(own, pool);
            std::printf("%2dx%d: own set %8.3f s, %11.0f entries in %zu tables", shape.Cols(),
                        shape.Rows(), full.Seconds, full.Entries, own.Layout.Patterns.size());
            const std::optional<TableSet> quick = QuickTables(shape);
            if (!quick) {
                std::printf("\n");
                continue;
            }
            const BuiltSet fast = Build(*quick, pool);
            std::printf("; quick set %6.3f s, %10.0f entries in %zu tables\n", fast.Seconds,
                        fast.Entries, quick->Layout.Patterns.size());
            if (count > 0) {
                const std::vector<Cells> positions = RandomPositions(shape, count);
                SearchWith("quick", *quick, fast, positions, pool);
                SearchWith("own", own, full, positions, pool);
            }
        }
    }
    return 0;
}
