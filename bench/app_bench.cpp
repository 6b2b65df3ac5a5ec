// Painting figures, measured off screen.
#include "CellPainter.h"
#include "MainWindow.h"
#include "ModalRunner.h"
#include "QxApplication.h"
#include "SavedGame.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// A repaint draws only once the window is on the (off-screen) display.
void ShowAndWait(qx::app::TMainWindow& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::abort();
    }
}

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
    ShowAndWait(window);
    for (auto _ : state) {
        const qx::TMoveDir dir = window.EmptyX() > 0 ? qx::mdLeft : qx::mdRight;
        window.MoveEmpty(dir);
        window.Repaint();
        window.SetMoves(window.Moves() + 1);
    }
}
BENCHMARK(BM_MoveAndRepaint)->MeasureProcessCPUTime();

// Answers every file dialog with one file.
class ChooseFile final : public qx::app::ModalRunner {
public:
    explicit ChooseFile(QString path) : FPath(std::move(path)) { Install(this); }
    ~ChooseFile() override { Install(nullptr); }
    ChooseFile(const ChooseFile&) = delete;
    ChooseFile& operator=(const ChooseFile&) = delete;

    int Exec(QDialog& dialog) override {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(FPath);
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    }

private:
    QString FPath;
};

// The Load command on a saved 1000 by 1000 game (4 MB): reading, checking, setting up the
// board and painting the visible corner.
void BM_LoadAndPaintLargeGame(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.qx"));
    {
        qx::Board board;
        board.SetCols(1000, 1);
        board.SetRows(1000, 1);
        const std::vector<std::uint8_t> bytes = qx::EncodeSavedGame(board);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    qx::app::TMainWindow window;
    ShowAndWait(window);
    const ChooseFile answer(path);
    for (auto _ : state) {
        window.OnLoadGameMenuIDClick();
    }
    if (window.Cols() != 1000) {
        state.SkipWithError("the game did not load");
    }
}
BENCHMARK(BM_LoadAndPaintLargeGame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The Save command on a 1000 by 1000 game (4 MB): encoding it and writing it whole beside the
// former file, flushed to the disk, that it then replaces.
void BM_SaveLargeGame(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.qx"));
    qx::app::TMainWindow window;
    window.SetCols(1000);
    window.SetRows(1000);
    const ChooseFile answer(path);
    for (auto _ : state) {
        window.OnSaveGameMenuIDClick();
    }
    if (QFile(path).size() != 4000013) {
        state.SkipWithError("the game was not saved");
    }
}
BENCHMARK(BM_SaveLargeGame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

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
