// The short answers of qx-solve for boards over 16 cells, as the command gives them, through the
// front door (SolveBoard), which replays each before it counts:
//  - positions a few dozen moves from the goal on ten board sizes (short_walks.txt, made by
//    qx_walk_truth), against their proven shortest lengths: the total length against the
//    total shortest, the largest ratio, how many answers are proven shortest;
//  - the 50 published 5 x 5 positions of Korf and Felner, each against its proven shortest;
//  - random positions of larger boards, against the lower bound the answer states.
//
// With --command, the command itself instead, each run a whole process from start to end:
//  - each of the 50 published 5 x 5 positions alone: its wall time, length and bound;
//  - random 6 x 6 and 10 x 10 positions, each alone;
//  - one 5 x 5 and one 6 x 6 file solved ten times each while as many threads as there are
//    processors spin beside it: whether the answers are the same, byte for byte.
//
//   qx_short_bench [--count N] [--budget MS | --work W]
//     N: how many of the 5 x 5 positions (all 50 by default); the budget of each board: MS
//     milliseconds, or W of work (DefaultAnswerWork, the command's own, by default)
//   qx_short_bench --command QX_SOLVE [--arg ARG]...
//     QX_SOLVE run with each ARG before the file (--arg --time-limit=1), over the tables of the
//     in-process figures
#include "CommandRun.h"
#include "KorfFelner.h"
#include "base/Solvability.h"
#include "base/WorkerPool.h"
#include "short/FrameBoard.h"
#include "solve/SolveBoard.h"
#include "storage/TableStore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qx::solver;
using Clock = std::chrono::steady_clock;

constexpr unsigned Seed = 20250611;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

struct Board {
    int Cols = 0;
    int Rows = 0;
    std::vector<std::int32_t> Cells;
    int Shortest = 0; // 0: not known
};

struct Solved {
    Answer Result;
    double Seconds = 0;
    bool Replays = false;
};

Solved Solve(const Board& board, const SolveContext& context, const SolveBudget& budget) {
    const Clock::time_point start = Clock::now();
    const SolvedBoard answered = SolveBoard(board.Cols, board.Rows, board.Cells, context, budget);
    Solved solved{answered.Found, Seconds(start),
                  answered.Outcome == SolvedBoard::Verdict::Answered};
    return solved;
}

std::vector<Board> ReadWalks(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<Board> boards;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        Board board;
        int steps = 0;
        fields >> board.Cols >> board.Rows >> board.Shortest >> steps;
        for (std::int32_t tile = 0; fields >> tile;) {
            board.Cells.push_back(tile);
        }
        boards.push_back(std::move(board));
    }
    return boards;
}

Board RandomBoard(int cols, int rows, std::mt19937& random) {
    Board board{cols, rows, std::vector<std::int32_t>(static_cast<std::size_t>(cols * rows)), 0};
    for (std::size_t cell = 0; cell < board.Cells.size(); ++cell) {
        board.Cells[cell] = static_cast<std::int32_t>(cell);
    }
    do {
        std::shuffle(board.Cells.begin(), board.Cells.end(), random);
    } while (!IsSolvable(cols, rows, board.Cells));
    return board;
}

// Sums over a set of answers.
struct Tally {
    int Count = 0;
    double Length = 0;
    double Shortest = 0; // or the lower bound, where the shortest is not known
    double WorstRatio = 0;
    int Proven = 0;
    double Seconds = 0;
    double LongestTime = 0;

    void Add(const Solved& solved, int shortest) {
        const auto length = static_cast<double>(solved.Result.Tiles.size());
        ++Count;
        Length += length;
        Shortest += shortest;
        WorstRatio = std::max(WorstRatio, shortest > 0 ? length / shortest : 1.0);
        Proven += solved.Result.Shortest() ? 1 : 0;
        Seconds += solved.Seconds;
        LongestTime = std::max(LongestTime, solved.Seconds);
    }
    void Print(const std::string& name) const {
        std::printf("%-8s %3d %9.1f %9.1f %7.4f %7.3f %6d %8.3f %8.3f\n", name.c_str(), Count,
                    Length / Count, Shortest / Count, Length / Shortest, WorstRatio, Proven,
                    Seconds / Count, LongestTime);
    }
};

void PrintTallyHead(const char* against) {
    std::printf("%-8s %3s %9s %9s %7s %7s %6s %8s %8s\n", "board", "n", "length", against, "ratio",
                "worst", "proven", "mean s", "max s");
}

// One whole run of the command on one board, as its first line of output tells it.
struct CommandAnswer {
    double Wall = 0;
    int Length = -1; // -1: no answer
    int Bound = 0;   // the least number of moves stated; the length when proven shortest
    std::string Out;
};

class CommandRuns {
public:
    CommandRuns(std::string command, std::vector<std::string> args, const fs::path& tables)
        : FCommand(std::move(command)), FArgs(std::move(args)),
          FFolder(fs::temp_directory_path() / "qx-short-bench-runs") {
        fs::create_directories(FFolder / "cache");
        std::error_code exists;
        fs::create_directory_symlink(tables, FFolder / "cache" / "qx", exists);
    }

    CommandAnswer Run(const Board& board, const std::string& name) const {
        std::vector<std::string> args = FArgs;
        args.push_back(
            qx::bench::SaveGame(FFolder / (name + ".qx"), board.Cols, board.Rows, board.Cells));
        const qx::bench::ChildRun run =
            qx::bench::RunCommand(FCommand, args, FFolder / "cache", FFolder / "out");
        CommandAnswer answer{run.Wall, -1, 0, run.Out};
        const std::size_t colon = run.Out.find(".qx: ");
        if (run.Status == 0 && colon != std::string::npos) {
            answer.Length = std::stoi(run.Out.substr(colon + 5));
            const std::string bound = "не меньше ";
            const std::size_t at = run.Out.find(bound);
            answer.Bound = at != std::string::npos && at < run.Out.find('\n')
                               ? std::stoi(run.Out.substr(at + bound.size()))
                               : answer.Length;
        }
        return answer;
    }

private:
    std::string FCommand;
    std::vector<std::string> FArgs;
    fs::path FFolder;
};

// Threads that keep every processor busy for as long as they live.
class SpinningThreads {
public:
    SpinningThreads() {
        for (unsigned n = 0; n < std::max(1U, std::thread::hardware_concurrency()); ++n) {
            FThreads.emplace_back([this] {
                while (!FDone.load(std::memory_order_relaxed)) {
                }
            });
        }
    }
    SpinningThreads(const SpinningThreads&) = delete;
    SpinningThreads& operator=(const SpinningThreads&) = delete;
    ~SpinningThreads() { FDone = true; }

private:
    std::atomic<bool> FDone{false};
    std::vector<std::jthread> FThreads;
};

// The figures of the command, each board a whole run. Returns whether all went well.
bool CommandFigures(const CommandRuns& runs) {
    bool good = true;
    const std::vector<qx::bench::KorfFelnerPosition> positions =
        qx::bench::ReadKorfFelner(QX_KORF_FELNER_FILE);
    std::printf("Korf and Felner's 5 x 5 positions, each a whole run:\n%3s %8s %8s %7s %6s %8s\n",
                "#", "length", "shortest", "ratio", "bound", "wall s");
    double ratios = 0;
    double lengths = 0;
    double shortest = 0;
    double walls = 0;
    double longest = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const CommandAnswer answer =
            runs.Run({5, 5, positions[i].Cells, positions[i].Shortest}, "kf");
        good = good && answer.Length >= positions[i].Shortest;
        const double ratio = static_cast<double>(answer.Length) / positions[i].Shortest;
        std::printf("%3zu %8d %8d %7.3f %6d %8.3f\n", i + 1, answer.Length, positions[i].Shortest,
                    ratio, answer.Bound, answer.Wall);
        std::fflush(stdout);
        ratios += ratio;
        lengths += answer.Length;
        shortest += positions[i].Shortest;
        walls += answer.Wall;
        longest = std::max(longest, answer.Wall);
    }
    const auto count = static_cast<double>(positions.size());
    std::printf("mean length %.2f, mean ratio %.4f, ratio of the means %.4f; wall: mean %.3f s, "
                "longest %.3f s\n\n",
                lengths / count, ratios / count, lengths / shortest, walls / count, longest);

    std::mt19937 random(Seed);
    std::printf("Random positions, each a whole run:\n%-8s %8s %6s %8s\n", "board", "length",
                "bound", "wall s");
    std::vector<Board> larger;
    for (const int side : {6, 10}) {
        double sideWalls = 0;
        double sideLongest = 0;
        for (int n = 0; n < 5; ++n) {
            larger.push_back(RandomBoard(side, side, random));
            const CommandAnswer answer = runs.Run(larger.back(), "random");
            good = good && answer.Length > 0;
            std::printf("%-8s %8d %6d %8.3f\n", SizeName(side, side).c_str(), answer.Length,
                        answer.Bound, answer.Wall);
            sideWalls += answer.Wall;
            sideLongest = std::max(sideLongest, answer.Wall);
        }
        std::printf("%-8s wall: mean %.3f s, longest %.3f s\n", SizeName(side, side).c_str(),
                    sideWalls / 5, sideLongest);
    }
    std::printf("\n");

    std::printf("Ten runs of one file each, every processor kept busy by a spinning thread:\n");
    const SpinningThreads load;
    for (const Board& board : {Board{5, 5, positions.front().Cells, 0}, larger.front()}) {
        std::string first;
        bool same = true;
        double fastest = 1e9;
        double slowest = 0;
        for (int n = 0; n < 10; ++n) {
            const CommandAnswer answer = runs.Run(board, "again");
            first = n == 0 ? answer.Out : first;
            same = same && answer.Length > 0 && answer.Out == first;
            fastest = std::min(fastest, answer.Wall);
            slowest = std::max(slowest, answer.Wall);
        }
        good = good && same;
        std::printf("%-8s %s, wall %.3f to %.3f s\n", SizeName(board.Cols, board.Rows).c_str(),
                    same ? "the same answer all ten times" : "ANSWERS DIFFER", fastest, slowest);
    }
    return good;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 50;
    SolveBudget each;
    std::string command;
    std::vector<std::string> commandArgs;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--count") {
            count = static_cast<std::size_t>(std::stoul(argv[i + 1]));
        } else if (std::string(argv[i]) == "--budget") {
            each = TimeBudget(std::chrono::milliseconds(std::stol(argv[i + 1])));
        } else if (std::string(argv[i]) == "--work") {
            each.Work = std::stoull(argv[i + 1]);
        } else if (std::string(argv[i]) == "--command") {
            command = argv[i + 1];
        } else if (std::string(argv[i]) == "--arg") {
            commandArgs.emplace_back(argv[i + 1]);
        }
    }
    const fs::path folder = fs::temp_directory_path() / "qx-short-bench-tables";
    fs::create_directories(folder);
    TableStore tables({std::nullopt, folder}, [](const StoreNote& note) {
        std::fprintf(stderr, "a table file of no use: %s\n", note.Path.c_str());
    });
    const SolveContext context{tables, ProcessWorkers()};

    auto start = Clock::now();
    tables.TablesFor(TablesAnswering(4, 4));
    std::printf("4x4 tables ready: %.2f s\n", Seconds(start));
    start = Clock::now();
    StageTables(tables);
    std::printf("5x5 frame tables ready: %.2f s\n\n", Seconds(start));
    if (!command.empty()) {
        return CommandFigures(CommandRuns(command, commandArgs, folder)) ? EXIT_SUCCESS
                                                                         : EXIT_FAILURE;
    }
    if (each.Work != 0) {
        std::printf("budget per board: %llu of work\n", static_cast<unsigned long long>(each.Work));
    } else {
        std::printf("budget per board: %lld ms\n", static_cast<long long>(each.Time.count()));
    }
    bool allReplay = true;
    bool noFalseClaim = true;

    // Positions near the goal, against their proven shortest lengths.
    std::map<std::string, Tally> bySize;
    Tally walks;
    for (const Board& board : ReadWalks(QX_SHORT_WALKS_FILE)) {
        const Solved solved = Solve(board, context, each);
        allReplay = allReplay && solved.Replays;
        const auto length = static_cast<int>(solved.Result.Tiles.size());
        // Unmarked but longer than the shortest, or a stated bound above the shortest: false.
        if ((solved.Result.Shortest() && length != board.Shortest) ||
            (!solved.Result.Shortest() && solved.Result.LowerBound > board.Shortest)) {
            noFalseClaim = false;
            std::printf("FALSE CLAIM on %s: %d moves, shortest %d, bound %d\n",
                        SizeName(board.Cols, board.Rows).c_str(), length, board.Shortest,
                        solved.Result.LowerBound);
        }
        if (!solved.Replays) {
            std::printf("DOES NOT REPLAY on %s\n", SizeName(board.Cols, board.Rows).c_str());
        }
        bySize[SizeName(board.Cols, board.Rows)].Add(solved, board.Shortest);
        walks.Add(solved, board.Shortest);
    }
    std::printf("Positions near the goal (short_walks.txt), against the shortest:\n");
    PrintTallyHead("shortest");
    for (const auto& [name, tally] : bySize) {
        tally.Print(name);
    }
    walks.Print("all");
    std::printf("\n");

    // The published 5 x 5 positions.
    std::vector<qx::bench::KorfFelnerPosition> positions =
        qx::bench::ReadKorfFelner(QX_KORF_FELNER_FILE);
    positions.resize(std::min(count, positions.size()));
    std::printf("%3s %8s %8s %7s %6s %10s %8s\n", "#", "length", "shortest", "ratio", "bound",
                "nodes", "seconds");
    Tally published;
    double ratios = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto& position = positions[i];
        const Solved solved = Solve({5, 5, position.Cells, position.Shortest}, context, each);
        allReplay = allReplay && solved.Replays;
        const auto length = static_cast<double>(solved.Result.Tiles.size());
        std::printf("%3zu %8zu %8d %7.3f %6d %10llu %8.3f%s\n", i + 1, solved.Result.Tiles.size(),
                    position.Shortest, length / position.Shortest, solved.Result.LowerBound,
                    static_cast<unsigned long long>(solved.Result.Nodes), solved.Seconds,
                    solved.Replays ? "" : "  DOES NOT REPLAY");
        std::fflush(stdout);
        published.Add(solved, position.Shortest);
        ratios += length / position.Shortest;
    }
    std::printf("\nKorf and Felner's 5 x 5 positions, against the shortest (mean ratio %.4f):\n",
                ratios / published.Count);
    PrintTallyHead("shortest");
    published.Print("5×5");
    std::printf("\n");

    // Random positions of the larger boards, against the lower bound each answer states.
    std::mt19937 random(Seed);
    const std::pair<int, int> sizes[] = {{6, 6},   {6, 6}, {6, 6},  {10, 10}, {10, 10},
                                         {10, 10}, {8, 8}, {4, 6},  {2, 10},  {6, 4},
                                         {10, 2},  {3, 7}, {9, 10}, {5, 6}};
    std::map<std::string, Tally> randomBySize;
    for (const auto& [cols, rows] : sizes) {
        const Board board = RandomBoard(cols, rows, random);
        const Solved solved = Solve(board, context, each);
        allReplay = allReplay && solved.Replays;
        randomBySize[SizeName(cols, rows)].Add(solved, solved.Result.LowerBound);
    }
    std::printf("Random positions, against the lower bound stated:\n");
    PrintTallyHead("bound");
    for (const auto& [name, tally] : randomBySize) {
        tally.Print(name);
    }
    if (!allReplay) {
        std::printf("\nSOME ANSWERS DO NOT REPLAY\n");
    }
    return allReplay && noFalseClaim ? EXIT_SUCCESS : EXIT_FAILURE;
}
