#include "search/OptimalSolver.h"

#include "base/BoardSizes.h"
#include "base/Shape.h"
#include "base/WorkerPool.h"
#include "search/Heuristic.h"
#include "search/Search.h"
#include "tables/TableLayout.h"
#include "storage/TableStore.h"

#include <stdexcept>

namespace qx::solver {

namespace {

// How far a search with the tables that build in seconds may go before the others are built:
// a few seconds' search.
constexpr std::uint64_t QuickNodeLimit = 30'000'000;

} // namespace

Answer SolveShortest(int cols, int rows, std::span<const std::int32_t> cells,
                     const SolveContext& context, TableChoice choice) {
    if (AnsweringFor(cols, rows) != Answering::Shortest) {
        throw std::invalid_argument("board not answered shortest");
    }
    // A tall board is searched in its wide form, reflected about its main diagonal: one set of
    // tables serves both.
    const Shape given(cols, rows);
    const bool tall = rows > cols;
    const Shape shape = tall ? given.Transposed() : given;
    Cells position{};
    for (int cell = 0; cell < given.CellCount(); ++cell) {
        const int tile = cells[static_cast<std::size_t>(cell)];
        position[static_cast<std::size_t>(tall ? given.TransposedCell(cell) : cell)] =
            static_cast<std::uint8_t>(tall ? given.TransposedTile(tile) : tile);
    }
    SearchSettings settings;
    settings.Pool = &context.Pool;
    settings.Observer = context.Observer;
    TableStore& tables = context.Tables;
    const TableLayout wanted = choice == TableChoice::Own ? LayoutFor(shape) : LayoutBeside(shape);
    Solution solution;
    solution.Outcome = SearchOutcome::GaveUp;
    // While the tables that take a minute to build are missing, tables that take seconds
    // answer, and the others are built once the answer is out (see TableStore::BuildWanted).
    // A search those seconds' tables would make long goes to the others at once.
    if (const auto quick = QuickLayoutFor(shape); quick && !tables.Ready(shape, wanted)) {
        if (tables.Keeps()) {
            tables.Want(shape, wanted);
        }
        settings.NodeLimit = QuickNodeLimit;
        solution = SolveOptimally(HeuristicFor(tables, shape, *quick), position, settings);
        settings.NodeLimit = 0;
    }
    if (solution.Outcome != SearchOutcome::Found) {
        solution = SolveOptimally(HeuristicFor(tables, shape, wanted), position, settings);
    }
    if (solution.Outcome != SearchOutcome::Found) {
        throw WorkerPool::Stopped(); // without a node limit, only a stop request ends it early
    }
    Answer answer;
    answer.Nodes = solution.Nodes;
    for (const std::uint8_t tile : solution.Tiles) {
        // Reflecting twice gives the board back.
        answer.Tiles.push_back(tall ? shape.TransposedTile(tile) : tile);
    }
    return answer;
}

} // namespace qx::solver
