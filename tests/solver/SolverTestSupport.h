#pragma once

#include "base/Shape.h"
#include "search/Heuristic.h"
#include "search/Position.h"
#include "solve/Replay.h"
#include "tables/TableSet.h"

#include <cstdint>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace qx::solver::test {

// The folder holding the 4x4 tables for the tests: the one CTest's fixture filled (named by
// QX_SOLVER_TEST_TABLES), or else one this process fills on first use.
std::filesystem::path SharedTableFolder();

// The shared table file `name` in `folder` too, under the same name: a symbolic link, else (under
// Wine, which makes none) a hard link, else a copy.
void LinkSharedTable(const std::string& name, const std::filesystem::path& folder);

// The heuristic for `shape` over its own tables, or over those of `set`, from the shared folder
// (built there first when missing).
const Heuristic& SharedHeuristic(const Shape& shape);
const Heuristic& SharedHeuristic(const TableSet& set);

// A fresh empty folder under the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

// The position after the empty cell of the goal took `steps` random steps, never straight
// back but at the end of a line; at most `steps` moves from the goal. On a board of any size
// answered, or as the cells of a shape.
Position RandomWalk(int cols, int rows, int steps, std::mt19937& random);
Cells RandomWalk(const Shape& shape, int steps, std::mt19937& random);

// A position `steps` moves from the goal on a board of any size answered, as many as its
// Manhattan distance: no way from it is shorter, and a walk of that length reaches the goal.
Position ExactlyFromGoal(int cols, int rows, int steps, std::mt19937& random);

// A uniformly random solvable position of `shape` (at least two rows and two columns).
Cells RandomPosition(const Shape& shape, std::mt19937& random);

// The least number of moves from `cells` to the goal, by a plain iterative deepening search
// guided by the Manhattan distance only: slow, but sharing nothing with the solver.
int ReferenceDistance(const Shape& shape, const Cells& cells);

// A saved game of four-byte `values` (columns, rows, moves, cells...) written at `path`; its
// path.
std::string PutValues(const std::filesystem::path& path, const std::vector<std::int64_t>& values);

// The game of `cells` on `shape` saved at `path` as the game saves it (four-byte values, no
// moves made); its path.
std::string PutGame(const std::filesystem::path& path, const Shape& shape, const Cells& cells);

// The two lines qx-solve prints for that game saved as `file`: its shortest solution, worked out
// here over the shared tables; the moves wrapped at `width`, as on a terminal that wide (0: on
// one line).
std::string ShortestAnswer(const std::string& file, const Shape& shape, const Cells& cells,
                           std::size_t width = 0);

// The bytes of `file`.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file);

// The tiles of a solution pressed one by one on the core's board, starting from `cells`, as
// qx-solve checks its answers.
using Replay = solver::Replay;
Replay ReplayOnBoard(const Shape& shape, const Cells& cells,
                     const std::vector<std::uint8_t>& tiles);
// The same on a board of any size the game holds.
using solver::ReplayOnBoard;

} // namespace qx::solver::test
