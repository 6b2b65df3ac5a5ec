// The short solutions of qx-solve: the 50 published 5 x 5 positions of Korf and Felner, each
// with its time and its length against the proven shortest, then one random position of each
// of a few other sizes. Every solution is replayed before it counts.
//
//   qx_short_bench [--count N]   N: how many of the 5 x 5 positions (all 50 by default)
#include "KorfFelner.h"
#include "base/Solvability.h"
#include "base/WorkerPool.h"
#include "command/BoardSolver.h"
#include "short/FrameSearch.h"
#include "short/Grid.h"
#include "tables/TableStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qx::solver;
using Clock = std::chrono::steady_clock;

constexpr unsigned Seed = 20250611;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Whether `tiles` pressed from `cells` are legal moves that end in the goal.
bool Replays(int cols, int rows, const std::vector<std::int32_t>& cells,
             const std::vector<int>& tiles) {
    Grid grid(cols, rows, cells);
    try {
        for (const int tile : tiles) {
            grid.PressTile(tile);
        }
    } catch (const std::exception&) {
        return false;
    }
    return grid.IsSolved();
}

std::vector<std::int32_t> RandomPosition(int cols, int rows, std::mt19937& random) {
    std::vector<std::int32_t> cells(static_cast<std::size_t>(cols * rows));
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        cells[cell] = static_cast<std::int32_t>(cell);
    }
    do {
        std::shuffle(cells.begin(), cells.end(), random);
    } while (!IsSolvable(cols, rows, cells));
    return cells;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 50;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--count") {
            count = static_cast<std::size_t>(std::stoul(argv[i + 1]));
        }
    }
    const fs::path folder = fs::temp_directory_path() / "qx-short-bench-tables";
    fs::create_directories(folder);
    TableStore tables({std::nullopt, folder},
                      [](const std::string& note) { std::fprintf(stderr, "%s\n", note.c_str()); });

    auto start = Clock::now();
    tables.TablesFor(Shape(4, 4), LayoutFor(Shape(4, 4)).Patterns);
    std::printf("4x4 tables ready: %.2f s\n", Seconds(start));
    start = Clock::now();
    StageTables(tables);
    std::printf("5x5 frame tables built: %.2f s\n\n", Seconds(start));

    std::vector<qx::bench::KorfFelnerPosition> positions =
        qx::bench::ReadKorfFelner(QX_KORF_FELNER_FILE);
    positions.resize(std::min(count, positions.size()));
    std::printf("%3s %8s %8s %7s %10s %8s\n", "#", "length", "shortest", "ratio", "nodes",
                "seconds");
    double ratios = 0;
    double lengths = 0;
    double shortest = 0;
    double longestTime = 0;
    double totalTime = 0;
    bool allReplay = true;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto& position = positions[i];
        start = Clock::now();
        const Answer answer = SolveBoard(5, 5, position.Cells, {tables, ProcessWorkers()});
        const double seconds = Seconds(start);
        const bool replays = Replays(5, 5, position.Cells, answer.Tiles);
        allReplay = allReplay && replays;
        const auto length = static_cast<double>(answer.Tiles.size());
        const double ratio = length / position.Shortest;
        std::printf("%3zu %8zu %8d %7.3f %10llu %8.3f%s\n", i + 1, answer.Tiles.size(),
                    position.Shortest, ratio, static_cast<unsigned long long>(answer.Nodes),
                    seconds, replays ? "" : "  DOES NOT REPLAY");
        std::fflush(stdout);
        ratios += ratio;
        lengths += length;
        shortest += position.Shortest;
        longestTime = std::max(longestTime, seconds);
        totalTime += seconds;
    }
    const auto n = static_cast<double>(positions.size());
    std::printf("\nmean length %.2f against %.2f shortest: ratio of means %.4f, mean ratio %.4f\n",
                lengths / n, shortest / n, lengths / shortest, ratios / n);
    std::printf("time per position: mean %.3f s, longest %.3f s\n\n", totalTime / n, longestTime);

    std::mt19937 random(Seed);
    const std::pair<int, int> sizes[] = {{6, 6}, {8, 8},  {10, 10}, {4, 6},  {2, 10},
                                         {6, 4}, {10, 2}, {3, 7},   {9, 10}, {5, 6}};
    std::printf("%6s %8s %10s %8s\n", "board", "length", "nodes", "seconds");
    for (const auto& [cols, rows] : sizes) {
        const std::vector<std::int32_t> cells = RandomPosition(cols, rows, random);
        start = Clock::now();
        const Answer answer = SolveBoard(cols, rows, cells, {tables, ProcessWorkers()});
        const double seconds = Seconds(start);
        const bool replays = Replays(cols, rows, cells, answer.Tiles);
        allReplay = allReplay && replays;
        std::printf("%6s %8zu %10llu %8.3f%s\n", SizeName(cols, rows).c_str(), answer.Tiles.size(),
                    static_cast<unsigned long long>(answer.Nodes), seconds,
                    replays ? "" : "  DOES NOT REPLAY");
        std::fflush(stdout);
    }
    return allReplay ? EXIT_SUCCESS : EXIT_FAILURE;
}
