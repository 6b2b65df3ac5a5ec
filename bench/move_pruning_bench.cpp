// The figures of the automaton of duplicate move sequences (search/MovePruning.h), and the
// writer of its standard set.
//
//  1. FindDuplicateSequences for 10 to 14 steps: time, peak memory, pairs found; the automaton
//     of each length built from the standard set: time, states, bytes.
//  2. A plain depth-limited enumeration of the moves from one cell of a few boards, only the
//     step straight back left out, then with the automaton of each length: nodes and time.
//  3. Iterative deepening A* by the Manhattan distance on a few positions (random 3 x 3 ones,
//     the easiest of Korf's 100), with the step back left out and with the automaton: nodes
//     and time side by side, and the lengths, which must agree.
//  4. With a folder of the full 4 x 4 tables (packaging/tables of a build tree): iterative
//     deepening A* guided by the solver's own heuristic over them (worked out afresh at each
//     node, so its times are not the solver's) on Korf's 100 and on the seventeen positions
//     that take 80 moves, the same side by side; about four minutes.
//  5. With such a folder, the solver's own search (SolveOptimally) over the same tables and
//     positions with its switch: only the step back left out (SearchSettings::Pruning null)
//     and the automaton, the two in turn on each position, first on one worker (nodes and
//     time), then on all the process's workers (time); the solutions must agree tile for tile.
//
//   qx_move_pruning_bench [--tables FOLDER]     the figures (1 to 4)
//   qx_move_pruning_bench --solver FOLDER       the solver's search alone (5)
//   qx_move_pruning_bench --write-list FILE     FILE: src/solver/search/PrunedSequences.cpp
#include "HardestFifteen.h"
#include "base/WorkerPool.h"
#include "search/DuplicateSequences.h"
#include "search/Heuristic.h"
#include "search/IterativeDeepening.h"
#include "search/MovePruning.h"
#include "storage/TableStore.h"
#include "tables/TableSet.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace qx::solver;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long PeakKibibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int WriteList(const char* path) {
    const std::vector<DuplicateSequence> found = FindDuplicateSequences(StepSequence::MaxSteps);
    std::ofstream out(path);
    out << "#include \"search/PrunedSequences.h\"\n\n"
           "#include <array>\n\n"
           "namespace qx::solver {\n\n"
           "namespace {\n\n"
           "// Written by qx_move_pruning_bench --write-list.\n"
           "constexpr std::array<std::uint32_t, "
        << found.size() << "> Codes = {\n";
    constexpr std::size_t PerLine = 8;
    for (std::size_t at = 0; at < found.size(); ++at) {
        std::array<char, 16> hex{};
        std::snprintf(hex.data(), hex.size(), "0x%08X", found[at].Pruned.Packed());
        out << (at % PerLine == 0 ? "    " : " ") << hex.data() << ",";
        if (at % PerLine == PerLine - 1 || at + 1 == found.size()) {
            out << "\n";
        }
    }
    out << "};\n\n"
           "} // namespace\n\n"
           "std::span<const std::uint32_t> PrunedSequenceCodes() {\n"
           "    return Codes;\n"
           "}\n\n"
           "} // namespace qx::solver\n";
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    std::printf("%s: %zu sequences\n", path, found.size());
    return 0;
}

void FindingFigures() {
    std::printf("== duplicate sequences and their automaton\n");
    std::printf("%6s %10s %12s %8s %12s %8s %10s\n", "steps", "find (s)", "peak (MiB)", "pairs",
                "build (ms)", "states", "table (KiB)");
    for (int longest = 10; longest <= StepSequence::MaxSteps; ++longest) {
        const auto start = Clock::now();
        const std::size_t pairs = FindDuplicateSequences(longest).size();
        const double find = SecondsSince(start);
        const long peak = PeakKibibytes();
        const auto built = Clock::now();
        const MovePruning pruning = MovePruning::UpTo(longest);
        const double build = SecondsSince(built) * 1000;
        // The peak grows with the length, so each figure is that of its own run.
        std::printf("%6d %10.2f %12.0f %8zu %12.2f %8zu %10.0f\n", longest, find,
                    static_cast<double>(peak) / 1024, pairs, build, pruning.StateCount(),
                    static_cast<double>(pruning.TableBytes()) / 1024);
    }
}

// A depth-first walk of the empty cell of a `cols` x `rows` board from `start` down to
// `depth` steps; `pruning` null: only the step back left out.
class Enumeration {
public:
    Enumeration(int cols, int rows, const MovePruning* pruning)
        : FCols(cols), FRows(rows), FPruning(pruning) {}

    std::uint64_t From(int start, int depth) {
        FNodes = 0;
        Walk(start % FCols, start / FCols, MovePruning::Start, -1, depth);
        return FNodes;
    }

private:
    void Walk(int col, int row, MovePruning::State state, int back, int left) {
        ++FNodes;
        if (left == 0) {
            return;
        }
        for (int s = 0; s < StepCount; ++s) {
            const auto step = static_cast<Step>(s);
            const int toCol = col + ColumnsOf(step);
            const int toRow = row + RowsOf(step);
            if (toCol < 0 || toRow < 0 || toCol >= FCols || toRow >= FRows) {
                continue;
            }
            MovePruning::State next = MovePruning::Start;
            if (FPruning != nullptr) {
                next = FPruning->Next(state, step);
                if (next == MovePruning::Pruned) {
                    continue;
                }
            } else if (s == back) {
                continue;
            }
            Walk(toCol, toRow, next, static_cast<int>(Backwards(step)), left - 1);
        }
    }

    int FCols;
    int FRows;
    const MovePruning* FPruning;
    std::uint64_t FNodes = 0;
};

void EnumerationFigures(const std::vector<MovePruning>& automata) {
    std::printf("\n== depth-limited enumeration: nodes (time), the share of the plain count\n");
    struct Case {
        int Cols, Rows, Start, Depth;
    };
    for (const Case& c : {Case{3, 3, 0, 26}, Case{3, 3, 4, 26}, Case{4, 4, 0, 24},
                          Case{4, 4, 5, 24}, Case{2, 8, 0, 26}, Case{5, 5, 12, 19}}) {
        std::printf("%dx%d, from cell %d, %d steps: ", c.Cols, c.Rows, c.Start, c.Depth);
        auto start = Clock::now();
        const std::uint64_t plain = Enumeration(c.Cols, c.Rows, nullptr).From(c.Start, c.Depth);
        std::printf("plain %llu (%.2f s)", static_cast<unsigned long long>(plain),
                    SecondsSince(start));
        for (const MovePruning& pruning : automata) {
            start = Clock::now();
            const std::uint64_t nodes =
                Enumeration(c.Cols, c.Rows, &pruning).From(c.Start, c.Depth);
            std::printf(", %d: %llu (%.2f s) %.3f", pruning.Longest(),
                        static_cast<unsigned long long>(nodes), SecondsSince(start),
                        static_cast<double>(nodes) / static_cast<double>(plain));
        }
        std::printf("\n");
        std::fflush(stdout);
    }
}

// Iterative deepening A* by the Manhattan distance, the moves tried in the searches' order.
class ManhattanSearch {
public:
    ManhattanSearch(int cols, int rows, const MovePruning* pruning)
        : FCols(cols), FRows(rows), FPruning(pruning) {}

    // The length of a shortest solution of `cells`; Nodes() the positions expanded.
    int Solve(std::vector<int> cells) {
        FCells = std::move(cells);
        FNodes = 0;
        int empty = 0;
        int distance = 0;
        for (int cell = 0; cell < FCols * FRows; ++cell) {
            const int tile = FCells[static_cast<std::size_t>(cell)];
            if (tile == 0) {
                empty = cell;
            } else {
                distance += Distance(cell, tile - 1);
            }
        }
        for (int bound = distance;;) {
            FNext = 1 << 30;
            if (Descend(empty, distance, 0, bound, MovePruning::Start, -1)) {
                return bound;
            }
            bound = FNext;
        }
    }

    std::uint64_t Nodes() const { return FNodes; }

private:
    int Distance(int a, int b) const {
        return std::abs(a % FCols - b % FCols) + std::abs(a / FCols - b / FCols);
    }

    bool Descend(int empty, int distance, int moves, int bound, MovePruning::State state,
                 int back) {
        ++FNodes;
        if (distance == 0) {
            return true;
        }
        for (int s = 0; s < StepCount; ++s) {
            const auto step = static_cast<Step>(s);
            const int col = empty % FCols + ColumnsOf(step);
            const int row = empty / FCols + RowsOf(step);
            if (col < 0 || row < 0 || col >= FCols || row >= FRows) {
                continue;
            }
            MovePruning::State next = MovePruning::Start;
            if (FPruning != nullptr) {
                next = FPruning->Next(state, step);
                if (next == MovePruning::Pruned) {
                    continue;
                }
            } else if (s == back) {
                continue;
            }
            const int from = row * FCols + col;
            const int tile = FCells[static_cast<std::size_t>(from)];
            const int moved = distance - Distance(from, tile - 1) + Distance(empty, tile - 1);
            if (moves + 1 + moved > bound) {
                FNext = std::min(FNext, moves + 1 + moved);
                continue;
            }
            std::swap(FCells[static_cast<std::size_t>(from)],
                      FCells[static_cast<std::size_t>(empty)]);
            const bool found =
                Descend(from, moved, moves + 1, bound, next, static_cast<int>(Backwards(step)));
            std::swap(FCells[static_cast<std::size_t>(from)],
                      FCells[static_cast<std::size_t>(empty)]);
            if (found) {
                return true;
            }
        }
        return false;
    }

    int FCols;
    int FRows;
    const MovePruning* FPruning;
    std::vector<int> FCells;
    std::uint64_t FNodes = 0;
    int FNext = 0;
};

struct KorfPosition {
    int Number = 0;
    int Shortest = 0;
    std::vector<int> Cells;
};

// The positions of bench/korf_100.txt at most `longest` moves from the goal.
std::vector<KorfPosition> EasiestOfKorf(int longest) {
    std::ifstream file(QX_KORF_100_FILE);
    std::vector<KorfPosition> positions;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        KorfPosition position;
        fields >> position.Number >> position.Shortest;
        for (int tile = 0; fields >> tile;) {
            position.Cells.push_back(tile);
        }
        if (position.Shortest <= longest) {
            positions.push_back(std::move(position));
        }
    }
    return positions;
}

// A uniformly random solvable 3 x 3 position.
std::vector<int> RandomEightPuzzle(std::mt19937& random) {
    std::vector<int> cells{1, 2, 3, 4, 5, 6, 7, 8, 0};
    while (true) {
        std::shuffle(cells.begin(), cells.end(), random);
        int inversions = 0;
        for (std::size_t a = 0; a < cells.size(); ++a) {
            for (std::size_t b = a + 1; b < cells.size(); ++b) {
                inversions += cells[a] != 0 && cells[b] != 0 && cells[a] > cells[b] ? 1 : 0;
            }
        }
        if (inversions % 2 == 0) {
            return cells;
        }
    }
}

void SearchFigures(const std::vector<MovePruning>& automata) {
    std::printf("\n== iterative deepening A* by the Manhattan distance: nodes, time\n");
    std::mt19937 random(2024);
    std::printf("%-16s %8s %14s %8s", "positions", "length", "plain nodes", "time");
    for (const MovePruning& pruning : automata) {
        std::printf(" | %2d: %12s %6s %7s", pruning.Longest(), "nodes", "share", "time");
    }
    std::printf("\n");
    const auto row = [&](const std::string& name, int cols, int rows,
                         const std::vector<std::vector<int>>& positions) {
        int length = 0;
        std::uint64_t plainNodes = 0;
        auto start = Clock::now();
        for (const auto& cells : positions) {
            ManhattanSearch search(cols, rows, nullptr);
            length += search.Solve(cells);
            plainNodes += search.Nodes();
        }
        std::printf("%-16s %8d %14llu %8.2f", name.c_str(), length,
                    static_cast<unsigned long long>(plainNodes), SecondsSince(start));
        for (const MovePruning& pruning : automata) {
            int prunedLength = 0;
            std::uint64_t nodes = 0;
            start = Clock::now();
            for (const auto& cells : positions) {
                ManhattanSearch search(cols, rows, &pruning);
                prunedLength += search.Solve(cells);
                nodes += search.Nodes();
            }
            std::printf(" | %2s  %12llu %6.3f %7.2f%s", "", static_cast<unsigned long long>(nodes),
                        static_cast<double>(nodes) / static_cast<double>(plainNodes),
                        SecondsSince(start), prunedLength == length ? "" : " LENGTHS DIFFER");
        }
        std::printf("\n");
        std::fflush(stdout);
    };
    std::vector<std::vector<int>> eights;
    for (int n = 0; n < 200; ++n) {
        eights.push_back(RandomEightPuzzle(random));
    }
    row("3x3, 200 random", 3, 3, eights);
    for (const KorfPosition& korf : EasiestOfKorf(44)) {
        row("4x4 Korf " + std::to_string(korf.Number), 4, 4, {korf.Cells});
        std::printf("%16s (published: %d)\n", "", korf.Shortest);
    }
}

// Iterative deepening A* guided by `heuristic`, its estimate worked out afresh at each node.
class TableSearch {
public:
    TableSearch(const Heuristic& heuristic, const MovePruning* pruning)
        : FHeuristic(heuristic), FShape(heuristic.BoardShape()), FPruning(pruning) {}

    int Solve(const Cells& cells) {
        FCells = cells;
        FNodes = 0;
        const int empty = static_cast<int>(
            std::find(FCells.begin(), FCells.begin() + FShape.CellCount(), 0) - FCells.begin());
        for (int bound = FHeuristic.Estimate(FCells);;) {
            FNext = std::numeric_limits<int>::max();
            if (Descend(empty, 0, bound, MovePruning::Start, -1)) {
                return bound;
            }
            bound = FNext;
        }
    }

    std::uint64_t Nodes() const { return FNodes; }

private:
    bool Descend(int empty, int moves, int bound, MovePruning::State state, int cameFrom) {
        ++FNodes;
        const int estimate = FHeuristic.Estimate(FCells);
        if (moves + estimate > bound) {
            FNext = std::min(FNext, moves + estimate);
            return false;
        }
        if (estimate == 0) {
            return true;
        }
        for (CellMask around = FShape.Neighbours(empty); around != 0; around &= around - 1) {
            const int from = std::countr_zero(around);
            MovePruning::State next = MovePruning::Start;
            if (FPruning != nullptr) {
                next = FPruning->Next(state, StepTo(empty, from, FShape.Cols()));
                if (next == MovePruning::Pruned) {
                    continue;
                }
            } else if (from == cameFrom) {
                continue;
            }
            std::swap(FCells[static_cast<std::size_t>(empty)],
                      FCells[static_cast<std::size_t>(from)]);
            const bool found = Descend(from, moves + 1, bound, next, empty);
            std::swap(FCells[static_cast<std::size_t>(empty)],
                      FCells[static_cast<std::size_t>(from)]);
            if (found) {
                return true;
            }
        }
        return false;
    }

    const Heuristic& FHeuristic;
    const Shape& FShape;
    const MovePruning* FPruning;
    Cells FCells{};
    std::uint64_t FNodes = 0;
    int FNext = 0;
};

// The positions of the figures over the 4 x 4 tables: Korf's 100 and the seventeen of 80 moves.
struct NamedPosition {
    std::string Name;
    int Shortest = 0;
    Cells Start{};
};

std::vector<NamedPosition> KorfHundred() {
    std::vector<NamedPosition> korf;
    for (const KorfPosition& position : EasiestOfKorf(80)) {
        NamedPosition named{"Korf " + std::to_string(position.Number), position.Shortest, {}};
        std::copy(position.Cells.begin(), position.Cells.end(), named.Start.begin());
        korf.push_back(named);
    }
    return korf;
}

std::vector<NamedPosition> EightyMovers() {
    std::vector<NamedPosition> hardest;
    for (const auto& cells : qx::bench::HardestFifteen) {
        NamedPosition named{"80 moves " + std::to_string(hardest.size() + 1), 80, {}};
        std::copy(cells.begin(), cells.end(), named.Start.begin());
        hardest.push_back(named);
    }
    return hardest;
}

void TableSearchFigures(const std::filesystem::path& folder) {
    std::printf("\n== iterative deepening A* over the 4x4 tables of %s\n", folder.c_str());
    const Shape fifteen(4, 4);
    TableStore tables(
        {std::nullopt, folder}, [](const StoreNote&) {}, {}, nullptr,
        std::numeric_limits<std::size_t>::max());
    const Heuristic heuristic = HeuristicFor(tables, OwnTables(fifteen));
    const MovePruning& pruning = MovePruning::Standard();
    for (const auto& [title, positions] :
         {std::pair{"Korf's 100", KorfHundred()}, {"the 17 of 80 moves", EightyMovers()}}) {
        std::printf("%s\n%-12s %6s %12s %8s %12s %8s %6s\n", title, "position", "length",
                    "plain nodes", "time", "pruned", "time", "share");
        std::uint64_t plainTotal = 0;
        std::uint64_t prunedTotal = 0;
        double plainTime = 0;
        double prunedTime = 0;
        for (const NamedPosition& position : positions) {
            TableSearch plain(heuristic, nullptr);
            auto start = Clock::now();
            const int length = plain.Solve(position.Start);
            const double plainSeconds = SecondsSince(start);
            TableSearch pruned(heuristic, &pruning);
            start = Clock::now();
            const int prunedLength = pruned.Solve(position.Start);
            const double prunedSeconds = SecondsSince(start);
            std::printf("%-12s %6d %12llu %8.2f %12llu %8.2f %6.3f%s\n", position.Name.c_str(),
                        length, static_cast<unsigned long long>(plain.Nodes()), plainSeconds,
                        static_cast<unsigned long long>(pruned.Nodes()), prunedSeconds,
                        static_cast<double>(pruned.Nodes()) / static_cast<double>(plain.Nodes()),
                        length == prunedLength && length == position.Shortest ? ""
                                                                              : " LENGTHS DIFFER");
            std::fflush(stdout);
            plainTotal += plain.Nodes();
            prunedTotal += pruned.Nodes();
            plainTime += plainSeconds;
            prunedTime += prunedSeconds;
        }
        std::printf("%-12s %6s %12llu %8.2f %12llu %8.2f %6.3f\n\n", "all", "",
                    static_cast<unsigned long long>(plainTotal), plainTime,
                    static_cast<unsigned long long>(prunedTotal), prunedTime,
                    static_cast<double>(prunedTotal) / static_cast<double>(plainTotal));
    }
}

void SolverSearchFigures(const std::filesystem::path& folder) {
    std::printf("\n== the solver's search over the 4x4 tables of %s, step back only against the "
                "automaton\n",
                folder.c_str());
    TableStore tables(
        {std::nullopt, folder}, [](const StoreNote&) {}, {}, nullptr,
        std::numeric_limits<std::size_t>::max());
    const Heuristic heuristic = HeuristicFor(tables, OwnTables(Shape(4, 4)));
    const MovePruning& automaton = MovePruning::Standard();
    bool agree = true;
    for (const bool alone : {true, false}) {
        WorkerPool& pool = ProcessWorkers();
        std::printf("\n-- %s\n", alone
                                     ? "one worker"
                                     : ("all " + std::to_string(pool.Size()) + " workers").c_str());
        for (const auto& [title, positions] :
             {std::pair{"Korf's 100", KorfHundred()}, {"the 17 of 80 moves", EightyMovers()}}) {
            std::printf("%s\n%-12s %6s %12s %8s %12s %8s %6s %6s\n", title, "position", "length",
                        "plain nodes", "time", "pruned", "time", "nodes", "time");
            std::uint64_t plainTotal = 0;
            std::uint64_t prunedTotal = 0;
            double plainTime = 0;
            double prunedTime = 0;
            for (const NamedPosition& position : positions) {
                SearchSettings settings;
                settings.Pool = alone ? nullptr : &pool;
                settings.Pruning = nullptr;
                auto start = Clock::now();
                const Solution plain = SolveOptimally(heuristic, position.Start, settings);
                const double plainSeconds = SecondsSince(start);
                settings.Pruning = &automaton;
                start = Clock::now();
                const Solution pruned = SolveOptimally(heuristic, position.Start, settings);
                const double prunedSeconds = SecondsSince(start);
                const bool same = plain.Tiles == pruned.Tiles &&
                                  static_cast<int>(plain.Tiles.size()) == position.Shortest;
                agree = agree && same;
                std::printf("%-12s %6zu %12llu %8.3f %12llu %8.3f %6.3f %6.3f%s\n",
                            position.Name.c_str(), plain.Tiles.size(),
                            static_cast<unsigned long long>(plain.Nodes), plainSeconds,
                            static_cast<unsigned long long>(pruned.Nodes), prunedSeconds,
                            static_cast<double>(pruned.Nodes) / static_cast<double>(plain.Nodes),
                            prunedSeconds / plainSeconds, same ? "" : " SOLUTIONS DIFFER");
                std::fflush(stdout);
                plainTotal += plain.Nodes;
                prunedTotal += pruned.Nodes;
                plainTime += plainSeconds;
                prunedTime += prunedSeconds;
            }
            std::printf("%-12s %6s %12llu %8.3f %12llu %8.3f %6.3f %6.3f\n\n", "all", "",
                        static_cast<unsigned long long>(plainTotal), plainTime,
                        static_cast<unsigned long long>(prunedTotal), prunedTime,
                        static_cast<double>(prunedTotal) / static_cast<double>(plainTotal),
                        prunedTime / plainTime);
        }
    }
    if (!agree) {
        std::printf("SOME SOLUTIONS DIFFER\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--write-list") {
        return WriteList(argv[2]);
    }
    if (argc == 3 && std::string_view(argv[1]) == "--solver") {
        SolverSearchFigures(argv[2]);
        return 0;
    }
    const bool withTables = argc == 3 && std::string_view(argv[1]) == "--tables";
    if (argc != 1 && !withTables) {
        std::fprintf(stderr, "usage: qx_move_pruning_bench [--tables FOLDER | --solver FOLDER | "
                             "--write-list FILE]\n");
        return 2;
    }
    FindingFigures();
    std::vector<MovePruning> automata;
    for (const int longest : {12, 13, 14}) {
        automata.push_back(MovePruning::UpTo(longest));
    }
    EnumerationFigures(automata);
    SearchFigures(automata);
    if (withTables) {
        TableSearchFigures(argv[2]);
    }
    return 0;
}
