#include "Board.h"

#include <benchmark/benchmark.h>

namespace {

void BM_NewGame(benchmark::State& state) {
    qx::Board board;
    std::int64_t seed = 0;
    for (auto _ : state) {
        board.NewGame(++seed);
        benchmark::DoNotOptimize(board.EmptyX());
    }
}
BENCHMARK(BM_NewGame);

void BM_MoveEmpty(benchmark::State& state) {
    qx::Board board;
    board.NewGame(1);
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.MoveEmpty(static_cast<qx::TMoveDir>(step++ & 3)));
    }
}
BENCHMARK(BM_MoveEmpty);

void BM_IsSolved(benchmark::State& state) {
    qx::Board board;
    board.NewGame(1);
    board.FillGoal();
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.IsSolved());
    }
}
BENCHMARK(BM_IsSolved);

} // namespace
