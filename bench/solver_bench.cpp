// The figures of qx-solve's shortest solutions.
//
//  1. The command itself, spawned with a cache of its own: the first run on a 4 x 4 game with
//     an empty cache of the program alone, without its build tree's tables (building the quick
//     tables, leaving the full ones to a build in the background), two such runs at once on one
//     cache (their CPU time, and their builds', against the first's: each table is built once),
//     the first run from the build tree, which reads the tables the tree made, the first run of
//     the command installed with the package's tables, then 100 random 4 x 4 games at once and
//     each of the seventeen 80-move positions alone, warm; wall time, time to the answer, time
//     to the end of the build in the background and peak memory of each, and the tables on disk.
//  2. The search in this process over the same tables: the 100 random positions and the
//     seventeen, with one worker and with all; nodes, time, nodes per second per worker.
//  3. The other boards of 13 to 16 cells (3 x 5, 2 x 7, 2 x 8): the first run of the command on
//     an empty cache (the answer, the return, the end of the build in the background), then
//     random positions of their wide form searched here; the hardest found.
//
//   qx_solver_bench QX_SOLVE [--count N] [--others M]   N random 4 x 4 positions (100), M of
//                                                       each other size (20)
#include "CommandRun.h"
#include "base/Solvability.h"
#include "base/WorkerPool.h"
#include "search/Heuristic.h"
#include "search/IterativeDeepening.h"
#include "storage/TableStore.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qx::solver;
using Clock = std::chrono::steady_clock;
using qx::bench::ChildRun;
using qx::bench::CpuSeconds;
using qx::bench::RunCommand;
using qx::bench::StartCommand;
using qx::bench::WaitFor;

constexpr unsigned Seed = 20250611;

// The seventeen positions that take 80 moves, row by row, 0 the empty cell.
constexpr std::array<std::array<std::uint8_t, 16>, 17> Hardest = {{
    {0, 12, 9, 13, 15, 11, 10, 14, 3, 7, 2, 5, 4, 8, 6, 1},
    {0, 12, 10, 13, 15, 11, 14, 9, 3, 7, 2, 5, 4, 8, 6, 1},
    {0, 11, 9, 13, 12, 15, 10, 14, 3, 7, 6, 2, 4, 8, 5, 1},
    {0, 15, 9, 13, 11, 12, 10, 14, 3, 7, 6, 2, 4, 8, 5, 1},
    {0, 12, 9, 13, 15, 11, 10, 14, 3, 7, 6, 2, 4, 8, 5, 1},
    {0, 12, 14, 13, 15, 11, 9, 10, 3, 7, 6, 2, 4, 8, 5, 1},
    {0, 12, 10, 13, 15, 11, 14, 9, 3, 7, 6, 2, 4, 8, 5, 1},
    {0, 12, 11, 13, 15, 14, 10, 9, 3, 7, 6, 2, 4, 8, 5, 1},
    {0, 12, 10, 13, 15, 11, 9, 14, 7, 3, 6, 2, 4, 8, 5, 1},
    {0, 12, 9, 13, 15, 11, 14, 10, 3, 8, 6, 2, 4, 7, 5, 1},
    {0, 12, 9, 13, 15, 11, 10, 14, 8, 3, 6, 2, 4, 7, 5, 1},
    {0, 12, 14, 13, 15, 11, 9, 10, 8, 3, 6, 2, 4, 7, 5, 1},
    {0, 12, 9, 13, 15, 11, 10, 14, 7, 8, 6, 2, 4, 3, 5, 1},
    {0, 12, 10, 13, 15, 11, 14, 9, 7, 8, 6, 2, 4, 3, 5, 1},
    {0, 12, 9, 13, 15, 11, 10, 14, 3, 7, 5, 6, 4, 8, 2, 1},
    {0, 12, 9, 13, 15, 11, 10, 14, 7, 8, 5, 6, 4, 3, 2, 1},
    {0, 12, 9, 13, 15, 8, 10, 14, 11, 7, 6, 2, 4, 3, 5, 1},
}};

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double MiB(double bytes) {
    return bytes / 1048576.0;
}

Cells AsCells(std::span<const std::uint8_t> cells) {
    Cells position{};
    std::copy(cells.begin(), cells.end(), position.begin());
    return position;
}

// Uniformly random arrangements of the cells, kept when solvable.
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

// The builds that the commands left in the background: this process takes them over when the
// commands end (it is a child subreaper), and waits for them all here.
struct Background {
    int Count = 0;
    double Done = 0; // when the last ended, from the start given
    double Cpu = 0;  // of them all
    long PeakKiB = 0;
};

Background WaitForBackground(Clock::time_point since) {
    Background background;
    for (;;) {
        int status = 0;
        rusage usage{};
        const pid_t ended = ::wait4(-1, &status, 0, &usage);
        if (ended < 0) {
            if (errno == EINTR) {
                continue;
            }
            return background; // no child left
        }
        ++background.Count;
        background.Done = Seconds(since);
        background.Cpu += CpuSeconds(usage);
        background.PeakKiB = std::max(background.PeakKiB, usage.ru_maxrss);
    }
}

std::string BackgroundText(const Background& background) {
    if (background.Count == 0) {
        return "nothing built in the background";
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "%d build(s) in the background, done after %6.2f s, CPU %6.2f s, peak RSS "
                  "%6.1f MiB",
                  background.Count, background.Done, background.Cpu,
                  static_cast<double>(background.PeakKiB) / 1024.0);
    return text;
}

// A copy of `command` in `folder`, away from its build tree and the tables there: the program as
// a user who unpacked it alone has it. Its path.
std::string CommandAlone(const std::string& command, const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path program = folder / "qx-solve";
    fs::copy_file(command, program);
    return program.string();
}

// The command installed as the package installs it, in `prefix`: the program and the tables
// of the build's package. Its path.
std::string InstalledCommand(const std::string& command, const fs::path& prefix) {
    const fs::path program = prefix / "games" / "qx-solve";
    const fs::path tables = prefix / "share" / "games" / "qx";
    fs::create_directories(program.parent_path());
    fs::create_directories(tables);
    fs::copy_file(command, program);
    for (const auto& entry : fs::directory_iterator(QX_PACKAGE_TABLES)) {
        fs::copy_file(entry.path(), tables / entry.path().filename());
    }
    return program.string();
}

// A game file of the position, as the game saves it.
std::string SaveGame(const fs::path& path, const Shape& shape, const Cells& cells) {
    return qx::bench::SaveGame(
        path, shape.Cols(), shape.Rows(),
        std::vector<std::int32_t>(cells.begin(), cells.begin() + shape.CellCount()));
}

// "r12.qx", built a piece at a time: GCC 12 warns wrongly of a literal added to a string.
std::string NumberedName(const char* prefix, std::size_t number) {
    std::string name = prefix;
    name += std::to_string(number);
    name += ".qx";
    return name;
}

// The number of moves the command printed for each file, in order.
std::vector<int> LengthsOf(const std::string& out) {
    std::vector<int> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(".qx: ");
        if (colon != std::string::npos) {
            found.push_back(std::stoi(line.substr(colon + 5)));
        }
    }
    return found;
}

std::uintmax_t FolderBytes(const fs::path& folder, std::string_view prefix) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            bytes += entry.file_size();
        }
    }
    return bytes;
}

struct Figures {
    double Nodes = 0;
    double Seconds = 0;
    double Slowest = 0;
    std::vector<int> Lengths;
};

// Each position searched in turn with `settings`; with `each`, a line per position.
Figures SearchAll(const Heuristic& heuristic, const std::vector<Cells>& positions,
                  const SearchSettings& settings, bool each) {
    Figures figures;
    for (std::size_t n = 0; n < positions.size(); ++n) {
        const auto start = Clock::now();
        const Solution solution = SolveOptimally(heuristic, positions[n], settings);
        const double seconds = Seconds(start);
        figures.Nodes += static_cast<double>(solution.Nodes);
        figures.Seconds += seconds;
        figures.Slowest = std::max(figures.Slowest, seconds);
        figures.Lengths.push_back(static_cast<int>(solution.Tiles.size()));
        if (each) {
            std::printf("  %2zu: %3zu moves, estimate %2d at the start, %11llu nodes, %7.3f s\n",
                        n + 1, solution.Tiles.size(), solution.StartEstimate,
                        static_cast<unsigned long long>(solution.Nodes), seconds);
        }
    }
    return figures;
}

void PrintSummary(const char* what, const Figures& figures, std::size_t count, unsigned workers) {
    std::printf("%s: %.3f s in all, mean %.0f nodes, %.2f M nodes/s per worker (%u)\n", what,
                figures.Seconds, figures.Nodes / static_cast<double>(count),
                figures.Nodes / figures.Seconds / 1e6 / workers, workers);
}

} // namespace

int main(int argc, char* argv[]) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as it comes, into a file too
    std::string command;
    int count = 100;
    int others = 20;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--count" && i + 1 < argc) {
            count = std::atoi(argv[++i]);
        } else if (arg == "--others" && i + 1 < argc) {
            others = std::atoi(argv[++i]);
        } else {
            command = arg;
        }
    }
    if (command.empty()) {
        std::fprintf(stderr, "usage: qx_solver_bench QX_SOLVE [--count N] [--others M]\n");
        return 2;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("qx-solver-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path cache = folder / "cache";
    const fs::path out = folder / "out";
    const Shape fifteen(4, 4);
    const std::vector<Cells> random = RandomPositions(fifteen, count);
    std::vector<Cells> hardest;
    for (const auto& cells : Hardest) {
        hardest.push_back(AsCells(cells));
    }

    // 1. The command, run first while this process is still small.
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::fprintf(stderr, "qx_solver_bench: cannot take over the builds in the background\n");
        return 1;
    }
    std::printf("== the command: %s (%u processors)\n", command.c_str(),
                std::thread::hardware_concurrency());
    const std::string commandAlone = CommandAlone(command, folder / "alone");
    const std::string first = SaveGame(folder / "first.qx", fifteen, random.front());
    const Clock::time_point coldStart = Clock::now();
    const ChildRun cold = RunCommand(commandAlone, {first}, cache, out);
    const Background coldLater = WaitForBackground(coldStart);
    std::printf("first run of the program alone, empty cache, one random 4x4 game: answer after "
                "%6.2f s, returned after %6.2f s, CPU %6.2f s, peak RSS %6.1f MiB, status %d; "
                "%s\n",
                cold.FirstOutput, cold.Wall, cold.Cpu, static_cast<double>(cold.PeakKiB) / 1024.0,
                cold.Status, BackgroundText(coldLater).c_str());
    std::printf("4x4 tables in the cache (the full set and the quick one): %.2f MiB\n",
                MiB(static_cast<double>(FolderBytes(cache / "qx", "4x4-"))));
    const fs::path sharedCache = folder / "shared";
    const Clock::time_point togetherStart = Clock::now();
    const std::vector<ChildRun> together =
        WaitFor({StartCommand(commandAlone, {first}, sharedCache, folder / "out1"),
                 StartCommand(commandAlone, {first}, sharedCache, folder / "out2")});
    const Background togetherLater = WaitForBackground(togetherStart);
    std::printf("two first runs at once on one empty cache: answers after %6.2f s and %6.2f s, "
                "returned after %6.2f s and %6.2f s, CPU %6.2f s in all with the builds against "
                "%6.2f s of one, statuses %d %d, %s; %s\n",
                together[0].FirstOutput, together[1].FirstOutput, together[0].Wall,
                together[1].Wall, together[0].Cpu + together[1].Cpu + togetherLater.Cpu,
                cold.Cpu + coldLater.Cpu, together[0].Status, together[1].Status,
                together[0].Out == cold.Out && together[1].Out == cold.Out ? "same answer"
                                                                           : "ANSWERS DIFFER",
                BackgroundText(togetherLater).c_str());
    const Clock::time_point treeStart = Clock::now();
    const ChildRun fromTree = RunCommand(command, {first}, folder / "tree", out);
    const Background treeLater = WaitForBackground(treeStart);
    std::printf("first run from the build tree, empty cache: answer after %6.3f s, returned "
                "after %6.3f s, peak RSS %6.1f MiB, status %d, %s; %s\n",
                fromTree.FirstOutput, fromTree.Wall, static_cast<double>(fromTree.PeakKiB) / 1024.0,
                fromTree.Status, fromTree.Out == cold.Out ? "same answer" : "ANSWER DIFFERS",
                BackgroundText(treeLater).c_str());
    if (fs::is_directory(QX_PACKAGE_TABLES)) {
        const std::string installed = InstalledCommand(command, folder / "usr");
        const ChildRun fromPackage = RunCommand(installed, {first}, folder / "empty", out);
        std::printf("first run of the command installed with the package's tables, empty cache: "
                    "answer after %6.3f s, run %6.3f s, peak RSS %6.1f MiB, status %d, %s\n",
                    fromPackage.FirstOutput, fromPackage.Wall,
                    static_cast<double>(fromPackage.PeakKiB) / 1024.0, fromPackage.Status,
                    fromPackage.Out == cold.Out ? "same answer" : "ANSWER DIFFERS");
    } else {
        std::printf("no tables of the package in this build: no installed run\n");
    }
    std::vector<std::string> files;
    for (std::size_t n = 0; n < random.size(); ++n) {
        files.push_back(SaveGame(folder / NumberedName("r", n + 1), fifteen, random[n]));
    }
    const ChildRun warm = RunCommand(command, files, cache, out);
    const std::vector<int> commandLengths = LengthsOf(warm.Out);
    std::printf("warm run, %zu random 4x4 games at once: %6.3f s, peak RSS %6.1f MiB, status %d\n",
                files.size(), warm.Wall, static_cast<double>(warm.PeakKiB) / 1024.0, warm.Status);
    std::printf("warm runs, each 80-move position alone:\n");
    double slowest = 0;
    for (std::size_t n = 0; n < hardest.size(); ++n) {
        const std::string file = SaveGame(folder / NumberedName("h", n + 1), fifteen, hardest[n]);
        const ChildRun run = RunCommand(command, {file}, cache, out);
        slowest = std::max(slowest, run.Wall);
        const std::vector<int> length = LengthsOf(run.Out);
        std::printf("  %2zu: %6.3f s, %d moves, peak RSS %5.1f MiB\n", n + 1, run.Wall,
                    length.empty() ? -1 : length.front(),
                    static_cast<double>(run.PeakKiB) / 1024.0);
    }
    std::printf("slowest 80-move position: %.3f s\n\n", slowest);

    // 2. The search in this process.
    const TableStore::NoteSink quiet = [](const StoreNote&) {};
    // Without a budget: the 4x4 heuristic stays leased while the other boards' tables come.
    TableStore tables({std::nullopt, cache / "qx"}, quiet, {}, &ProcessWorkers(),
                      std::numeric_limits<std::size_t>::max());
    const Heuristic heuristic = HeuristicFor(tables, OwnTables(fifteen));
    std::printf("== the search, 4x4 tables: %.2f MiB in memory\n",
                MiB(static_cast<double>(tables.HeldBytes())));
    WorkerPool all;
    SearchSettings alone;
    SearchSettings shared;
    shared.Pool = &all;
    const Figures randomAlone = SearchAll(heuristic, random, alone, false);
    PrintSummary("random positions, one worker", randomAlone, random.size(), 1);
    const Figures randomShared = SearchAll(heuristic, random, shared, false);
    PrintSummary("random positions, all workers", randomShared, random.size(), all.Size());
    double lengthSum = 0;
    for (const int length : randomAlone.Lengths) {
        lengthSum += length;
    }
    std::printf("mean length %.2f; the command's lengths %s\n",
                lengthSum / static_cast<double>(random.size()),
                commandLengths == randomAlone.Lengths ? "match" : "DO NOT MATCH");
    std::printf("80-move positions, one worker:\n");
    const Figures hardAlone = SearchAll(heuristic, hardest, alone, true);
    PrintSummary("80-move positions, one worker", hardAlone, hardest.size(), 1);
    std::printf("80-move positions, all workers:\n");
    const Figures hardShared = SearchAll(heuristic, hardest, shared, true);
    PrintSummary("80-move positions, all workers", hardShared, hardest.size(), all.Size());
    std::printf("\n");

    // 3. The other boards of 13 to 16 cells, the command's first run on their tall form, the
    // search on their wide form.
    for (const auto& [cols, rows] : {std::pair{5, 3}, {7, 2}, {8, 2}}) {
        const Shape shape(cols, rows);
        const std::string name = std::to_string(cols) + "x" + std::to_string(rows);
        const std::vector<Cells> positions = RandomPositions(shape, others);
        // A random position rather than the goal, which needs no tables.
        const Shape tall = shape.Transposed();
        std::string firstName = std::to_string(rows) + "x" + std::to_string(cols);
        firstName += ".qx";
        const std::string firstFile =
            SaveGame(folder / firstName, tall, RandomPositions(tall, 1).front());
        const Clock::time_point start = Clock::now();
        const ChildRun build = RunCommand(command, {firstFile}, cache, out);
        const Background later = WaitForBackground(start);
        std::printf("== %dx%d (and %s): first run, empty cache: answer after %.2f s, returned "
                    "after %.2f s, peak RSS %.1f MiB; %s; %.2f MiB on disk\n",
                    rows, cols, name.c_str(), build.FirstOutput, build.Wall,
                    static_cast<double>(build.PeakKiB) / 1024.0, BackgroundText(later).c_str(),
                    MiB(static_cast<double>(FolderBytes(cache / "qx", name))));
        const Heuristic other = HeuristicFor(tables, OwnTables(shape));
        const Figures figures = SearchAll(other, positions, shared, false);
        const auto longest = std::max_element(figures.Lengths.begin(), figures.Lengths.end());
        double lengths = 0;
        for (const int length : figures.Lengths) {
            lengths += length;
        }
        std::printf("%d random positions, all workers: %.3f s per position, mean %.0f nodes, "
                    "mean length %.1f, longest %d moves, slowest %.3f s\n\n",
                    others, figures.Seconds / others, figures.Nodes / others, lengths / others,
                    *longest, figures.Slowest);
    }
    fs::remove_all(folder);
    return commandLengths == randomAlone.Lengths ? 0 : 1;
}
