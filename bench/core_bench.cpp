#include "Board.h"
#include "Records.h"
#include "SavedGame.h"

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

std::vector<qx::TRecordEntry> FullRecordsTable() {
    std::vector<qx::TRecordEntry> table;
    for (int i = 0; i < qx::MaxRecords; ++i) {
        table.push_back(qx::MakeRecordEntry(std::string(50, static_cast<char>(0xC0 + i)), 100 + i));
    }
    return table;
}

void BM_EncodeRecords(benchmark::State& state) {
    const std::vector<qx::TRecordEntry> table = FullRecordsTable();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qx::EncodeRecords(table));
    }
}
BENCHMARK(BM_EncodeRecords);

void BM_DecodeRecords(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = qx::EncodeRecords(FullRecordsTable());
    for (auto _ : state) {
        benchmark::DoNotOptimize(qx::DecodeRecords(bytes));
    }
}
BENCHMARK(BM_DecodeRecords);

qx::Board SquareBoard(int side) {
    qx::Board board;
    board.SetCols(side, 1);
    board.SetRows(side, 1);
    return board;
}

void BM_EncodeSavedGame(benchmark::State& state) {
    const qx::Board board = SquareBoard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(qx::EncodeSavedGame(board));
    }
}
BENCHMARK(BM_EncodeSavedGame)->Arg(4)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_DecodeSavedGame(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes =
        qx::EncodeSavedGame(SquareBoard(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(qx::DecodeSavedGame(bytes));
    }
}
BENCHMARK(BM_DecodeSavedGame)->Arg(4)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
