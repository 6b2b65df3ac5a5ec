// Painting figures, measured off screen.
#include "CellPainter.h"
#include "MainWindow.h"
#include "QxApplication.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void BM_PaintBoard(benchmark::State& state) {
    qx::Board board;
    board.NewGame(1);
    QImage image(200, 200, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter canvas(&image);
        qx::app::DrawCells(canvas, board, 50, image.rect());
    }
}
BENCHMARK(BM_PaintBoard);

// A press on a neighbour of the empty cell, as the player makes it: the move, the repaint
// of the whole client area and the new counter caption.
void BM_MoveAndRepaint(benchmark::State& state) {
    qx::app::TMainWindow window;
    window.show();
    for (auto _ : state) {
        const qx::TMoveDir dir = window.EmptyX() > 0 ? qx::mdLeft : qx::mdRight;
        window.MoveEmpty(dir);
        window.Repaint();
        window.SetMoves(window.Moves() + 1);
    }
}
BENCHMARK(BM_MoveAndRepaint)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qx::app::QxApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
