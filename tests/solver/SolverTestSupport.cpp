#include "SolverTestSupport.h"

#include "Plural.h"
#include "base/MoveNotation.h"
#include "base/WorkerPool.h"
#include "search/IterativeDeepening.h"
#include "storage/TableStore.h"
#include "support/SavedGameBytes.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace qx::solver::test {

std::filesystem::path SharedTableFolder() {
    static const std::filesystem::path folder = [] {
        if (const char* given = std::getenv("QX_SOLVER_TEST_TABLES"); given != nullptr) {
            return std::filesystem::path(given);
        }
        static const TemporaryFolder own;
        return own.Path();
    }();
    return folder;
}

void LinkSharedTable(const std::string& name, const std::filesystem::path& folder) {
    const std::filesystem::path shared = SharedTableFolder() / name;
    const std::filesystem::path link = folder / name;
    std::error_code error;
    std::filesystem::create_symlink(shared, link, error);
    if (error) {
        std::filesystem::create_hard_link(shared, link, error);
    }
    if (error) {
        std::filesystem::copy_file(shared, link);
    }
}

const Heuristic& SharedHeuristic(const Shape& shape) {
    return SharedHeuristic(OwnTables(shape));
}

const Heuristic& SharedHeuristic(const TableSet& set) {
    // Held without a budget: a test may keep the heuristics of several sizes at once.
    static TableStore store(
        {std::nullopt, SharedTableFolder()},
        [](const StoreNote& note) { std::cerr << "a table file of no use: " << note.Path << "\n"; },
        {}, &ProcessWorkers(), std::numeric_limits<std::size_t>::max());
    struct Made {
        TableSet Set;
        std::unique_ptr<Heuristic> Value;
    };
    static std::vector<Made> made;
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    const auto held = std::ranges::find_if(made, [&](const Made& one) {
        return one.Set.Board == set.Board && one.Set.Layout.Patterns == set.Layout.Patterns &&
               one.Set.Layout.Partitions == set.Layout.Partitions;
    });
    if (held != made.end()) {
        return *held->Value;
    }
    made.push_back({set, std::make_unique<Heuristic>(HeuristicFor(store, set))});
    return *made.back().Value;
}

// A new folder of a name no other has, made by this process alone (as mkdtemp makes one, on every
// system).
TemporaryFolder::TemporaryFolder() {
    static constexpr std::string_view Letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, Letters.size() - 1);
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "qx-solver-test-";
        for (int i = 0; i < 6; ++i) {
            name += Letters[letter(random)];
        }
        std::error_code error;
        if (std::filesystem::create_directory(temporary / name, error)) {
            FPath = temporary / name;
            std::filesystem::permissions(FPath, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, error);
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(FPath, ignored);
}

Position RandomWalk(int cols, int rows, int steps, std::mt19937& random) {
    Position position = Position::Goal(cols, rows);
    int previous = -1;
    for (int step = 0; step < steps; ++step) {
        std::vector<int> choices;
        for (int cell = 0; cell < position.CellCount(); ++cell) {
            if (position.AreNeighbours(cell, position.EmptyCell()) && cell != previous) {
                choices.push_back(cell);
            }
        }
        if (choices.empty()) {
            choices.push_back(previous); // the end of a single line
        }
        const int cell =
            choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
        previous = position.EmptyCell();
        position.Press(position.TileAt(cell));
    }
    return position;
}

Cells RandomWalk(const Shape& shape, int steps, std::mt19937& random) {
    const std::vector<std::int32_t> values =
        RandomWalk(shape.Cols(), shape.Rows(), steps, random).Values();
    Cells cells{};
    std::copy(values.begin(), values.end(), cells.begin());
    return cells;
}

Position ExactlyFromGoal(int cols, int rows, int steps, std::mt19937& random) {
    while (true) {
        const Position position = RandomWalk(cols, rows, steps, random);
        int manhattan = 0;
        for (int cell = 0; cell < position.CellCount(); ++cell) {
            const int tile = position.TileAt(cell);
            manhattan += tile == 0 ? 0 : position.Distance(cell, tile - 1);
        }
        if (manhattan == steps) {
            return position;
        }
    }
}

Cells RandomPosition(const Shape& shape, std::mt19937& random) {
    Cells cells = GoalCells(shape);
    const auto count = static_cast<std::ptrdiff_t>(shape.CellCount());
    std::shuffle(cells.begin(), cells.begin() + count, random);
    // Exchanging two tiles flips the parity, so one of the two arrangements is solvable.
    int inversions = 0;
    int empty = 0;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        if (cells[static_cast<std::size_t>(i)] == 0) {
            empty = static_cast<int>(i);
        }
        for (std::ptrdiff_t j = i + 1; j < count; ++j) {
            const int a =
                cells[static_cast<std::size_t>(i)] == 0 ? 99 : cells[static_cast<std::size_t>(i)];
            const int b =
                cells[static_cast<std::size_t>(j)] == 0 ? 99 : cells[static_cast<std::size_t>(j)];
            inversions += a > b ? 1 : 0;
        }
    }
    if (inversions % 2 != shape.Distance(empty, shape.CellCount() - 1) % 2) {
        const int a = empty == 0 ? 1 : 0;
        const int b = empty <= 1 ? 2 : 1;
        std::swap(cells[static_cast<std::size_t>(a)], cells[static_cast<std::size_t>(b)]);
    }
    return cells;
}

namespace {

class ManhattanSearch {
public:
    ManhattanSearch(const Shape& shape, const Cells& cells) : FShape(shape), FCells(cells) {}

    int Run() {
        int empty = 0;
        int estimate = 0;
        for (int cell = 0; cell < FShape.CellCount(); ++cell) {
            const int tile = FCells[static_cast<std::size_t>(cell)];
            if (tile == 0) {
                empty = cell;
            } else {
                estimate += FShape.Distance(cell, tile - 1);
            }
        }
        for (int bound = estimate;; bound = FNext) {
            FNext = std::numeric_limits<int>::max();
            if (Descend(empty, -1, 0, estimate, bound)) {
                return FFound;
            }
        }
    }

private:
    bool Descend(int empty, int previous, int moves, int estimate, int bound) {
        if (moves + estimate > bound) {
            FNext = std::min(FNext, moves + estimate);
            return false;
        }
        if (estimate == 0) {
            FFound = moves;
            return true;
        }
        for (int cell = 0; cell < FShape.CellCount(); ++cell) {
            if ((FShape.Neighbours(empty) >> cell & 1U) == 0 || cell == previous) {
                continue;
            }
            const int tile = FCells[static_cast<std::size_t>(cell)];
            const int change = FShape.Distance(empty, tile - 1) - FShape.Distance(cell, tile - 1);
            std::swap(FCells[static_cast<std::size_t>(empty)],
                      FCells[static_cast<std::size_t>(cell)]);
            const bool found = Descend(cell, empty, moves + 1, estimate + change, bound);
            std::swap(FCells[static_cast<std::size_t>(empty)],
                      FCells[static_cast<std::size_t>(cell)]);
            if (found) {
                return true;
            }
        }
        return false;
    }

    const Shape& FShape;
    Cells FCells;
    int FNext = 0;
    int FFound = 0;
};

} // namespace

int ReferenceDistance(const Shape& shape, const Cells& cells) {
    return ManhattanSearch(shape, cells).Run();
}

std::string PutValues(const std::filesystem::path& path, const std::vector<std::int64_t>& values) {
    const qx::test::Bytes bytes = qx::test::File(4, values);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::string PutGame(const std::filesystem::path& path, const Shape& shape, const Cells& cells) {
    std::vector<std::int64_t> values{shape.Cols(), shape.Rows(), 0};
    values.insert(values.end(), cells.begin(), cells.begin() + shape.CellCount());
    return PutValues(path, values);
}

std::string ShortestAnswer(const std::string& file, const Shape& shape, const Cells& cells,
                           std::size_t width) {
    const Solution solution = SolveOptimally(SharedHeuristic(shape), cells);
    std::string text =
        file + ": " + MovesText(static_cast<std::int64_t>(solution.Tiles.size())) + "\n";
    std::vector<std::string> words;
    for (const auto tile : solution.Tiles) {
        words.push_back(std::to_string(tile));
    }
    for (const std::string& line : WrapWords(words, width)) {
        text += line + "\n";
    }
    return solution.Tiles.empty() ? text + "\n" : text;
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Replay ReplayOnBoard(const Shape& shape, const Cells& cells,
                     const std::vector<std::uint8_t>& tiles) {
    const std::vector<std::int32_t> board(cells.begin(), cells.begin() + shape.CellCount());
    const std::vector<int> presses(tiles.begin(), tiles.end());
    return solver::ReplayOnBoard(shape.Cols(), shape.Rows(), board, presses);
}

} // namespace qx::solver::test
