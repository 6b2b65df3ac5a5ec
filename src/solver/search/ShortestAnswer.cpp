#include "search/ShortestAnswer.h"

#include "base/BoardSizes.h"
#include "base/Shape.h"
#include "base/WorkerPool.h"
#include "search/Heuristic.h"
#include "search/IterativeDeepening.h"
#include "storage/TableStore.h"
#include "tables/TableSet.h"

#include <algorithm>
#include <stdexcept>

namespace qx::solver {

namespace {

// How far a search with the tables that build in seconds may go before the others are built:
// a few seconds' search.
constexpr std::uint64_t QuickNodeLimit = 30'000'000;

} // namespace

bool ShortestSearchTakes(int cols, int rows) {
    return cols >= 1 && rows >= 1 && cols * rows <= MaxCellsShortest;
}

TableSet ShortestSearchTables(int cols, int rows, TableChoice choice) {
    const Shape wide(std::max(cols, rows), std::min(cols, rows));
    return choice == TableChoice::Own ? OwnTables(wide) : TablesBeside(wide);
}

Solution SearchQuickThenFull(const Cells& position, const SearchSettings& settings,
                             const HeuristicMaker& quick, std::uint64_t quickNodes,
                             const HeuristicMaker& full) {
    Solution solution;
    solution.Outcome = SearchOutcome::GaveUp;
    if (quick) {
        SearchSettings limited = settings;
        limited.NodeLimit = quickNodes;
        solution = SolveOptimally(quick(), position, limited);
    }
    if (solution.Outcome != SearchOutcome::Found) {
        solution = SolveOptimally(full(), position, settings);
    }
    return solution;
}

Answer ShortestAnswer(int cols, int rows, std::span<const std::int32_t> cells,
                      const SolveContext& context, TableChoice choice) {
    if (!ShortestSearchTakes(cols, rows)) {
        throw std::invalid_argument("board too large for the shortest search");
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
    settings.Stop = context.Stop;
    TableStore& tables = context.Tables;
    const TableSet wanted = ShortestSearchTables(cols, rows, choice);
    // While the tables that take a minute to build are missing, tables that take seconds
    // answer, and the others are built once the answer is out (see TableStore::BuildWanted).
    // A search those seconds' tables would make long goes to the others at once.
    HeuristicMaker quickSearch;
    if (const auto quick = QuickTables(shape); quick && !tables.Ready(wanted)) {
        if (tables.Keeps()) {
            tables.Want(wanted);
        }
        quickSearch = [&tables, set = *quick] { return HeuristicFor(tables, set); };
    }
    const Solution solution =
        SearchQuickThenFull(position, settings, quickSearch, QuickNodeLimit,
                            [&tables, &wanted] { return HeuristicFor(tables, wanted); });
    if (solution.Outcome != SearchOutcome::Found) {
        throw StopToken::Stopped(); // without a node limit, only the stop token ends it early
    }
    Answer answer;
    answer.Nodes = solution.Nodes;
    for (const std::uint8_t tile : solution.Tiles) {
        // Reflecting twice gives the board back.
        answer.Tiles.push_back(tall ? shape.TransposedTile(tile) : tile);
    }
    answer.LowerBound = static_cast<int>(answer.Tiles.size());
    return answer;
}

} // namespace qx::solver
