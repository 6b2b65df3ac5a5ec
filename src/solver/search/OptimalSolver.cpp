#include "search/OptimalSolver.h"

#include "base/BoardSizes.h"
#include "base/Shape.h"
#include "search/Heuristic.h"
#include "search/Search.h"
#include "tables/TableLayout.h"
#include "tables/TableStore.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace qx::solver {

namespace {

// How far a search with the tables that build in seconds may go before the others are built:
// a few seconds' search.
constexpr std::uint64_t QuickNodeLimit = 30'000'000;

// A board of `cols` x `rows` with its tiles, row by row; 0 is the empty cell.
struct PlainBoard {
    int Cols = 0;
    int Rows = 0;
    std::vector<int> Cells;
};

// The name that tile `tile` of a board of `cols` x `rows` takes on the board reflected about
// its main diagonal (`rows` x `cols`), where its goal cell is the reflection of its own.
int TransposedTile(int cols, int rows, int tile) {
    const int home = tile - 1;
    return (home % cols) * rows + home / cols + 1;
}

// The board reflected about its main diagonal, with the tiles renamed so that its goal is the
// reflection of the goal: cell (row, col) goes to (col, row), and so does each tile's home.
// A move on one board is a move on the other, so the distances to the goal are the same.
PlainBoard Transposed(const PlainBoard& board) {
    PlainBoard turned{board.Rows, board.Cols, std::vector<int>(board.Cells.size())};
    // The index of the cell `across` cells into line `line` of lines `width` cells long.
    const auto cell = [](int line, int across, int width) {
        return static_cast<std::size_t>(line) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(across);
    };
    for (int row = 0; row < board.Rows; ++row) {
        for (int col = 0; col < board.Cols; ++col) {
            const int tile = board.Cells[cell(row, col, board.Cols)];
            turned.Cells[cell(col, row, turned.Cols)] =
                tile == 0 ? 0 : TransposedTile(board.Cols, board.Rows, tile);
        }
    }
    return turned;
}

} // namespace

Answer SolveShortest(int cols, int rows, std::span<const std::int32_t> cells,
                     const SolveContext& context, TableChoice choice) {
    if (AnsweringFor(cols, rows) != Answering::Shortest) {
        throw std::invalid_argument("board not answered shortest");
    }
    PlainBoard board{cols, rows, std::vector<int>(cells.begin(), cells.end())};
    // A tall board is searched in its wide form: one set of tables serves both.
    const bool tall = rows > cols;
    if (tall) {
        board = Transposed(board);
    }
    const Shape shape(board.Cols, board.Rows);
    Cells position{};
    std::transform(board.Cells.begin(), board.Cells.end(), position.begin(),
                   [](int tile) { return static_cast<std::uint8_t>(tile); });
    SearchSettings settings;
    settings.Pool = &context.Pool;
    settings.Observer = context.Observer;
    TableStore& tables = context.Tables;
    const TableLayout wanted = choice == TableChoice::Own ? LayoutFor(shape) : LayoutBeside(shape);
    Solution solution;
    solution.Complete = false;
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
    if (!solution.Complete) {
        solution = SolveOptimally(HeuristicFor(tables, shape, wanted), position, settings);
    }
    Answer answer;
    answer.Nodes = solution.Nodes;
    for (const std::uint8_t tile : solution.Tiles) {
        // Transposing twice gives the board back.
        answer.Tiles.push_back(tall ? TransposedTile(board.Cols, board.Rows, tile) : tile);
    }
    return answer;
}

} // namespace qx::solver
