#include "MainWindow.h"

#include "CellPainter.h"
#include "ui_MainWindow.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cstdlib>
#include <ctime>

namespace qx::app {

namespace {

constexpr int DesignCellSize = 50;
constexpr QPoint DesignPosition{198, 117};

std::int64_t CalendarSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

} // namespace

TMainWindow::TMainWindow(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TMainWindow>()), FClock(CalendarSeconds) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    move(DesignPosition); // changing the flags forgets the stored position
    setWindowIcon(QIcon(QStringLiteral(":/qx/icon.png")));

    connect(ui->NewGameMenuID, &QAction::triggered, this, &TMainWindow::OnNewGameMenuIDClick);
    connect(ui->OnSaveGameMenuID, &QAction::triggered, this, &TMainWindow::OnSaveGameMenuIDClick);
    connect(ui->OnLoadGameMenuID, &QAction::triggered, this, &TMainWindow::OnLoadGameMenuIDClick);
    connect(ui->RatingsMenuID, &QAction::triggered, this, &TMainWindow::RatingsMenuIDClick);
    connect(ui->ExitMenuID, &QAction::triggered, this, &TMainWindow::OnClickGame_Exit);
    connect(ui->HelpMenuID, &QAction::triggered, this, &TMainWindow::OnHelpMenuIDClick);
    connect(ui->AboutMenuID, &QAction::triggered, this, &TMainWindow::OnAboutMenuIDClick);
    ui->ClientArea->installEventFilter(this);

    // The game itself: a shuffled 4 by 4 board, then the cell size and the counter.
    NewGame();
    FCellSize = DesignCellSize;
    SetMoves(0);
    FRecordCount = 0;

    OnCreate();
}

TMainWindow::~TMainWindow() = default;

QWidget* TMainWindow::ClientArea() const {
    return ui->ClientArea;
}

void TMainWindow::SetClock(Clock clock) {
    FClock = std::move(clock);
}

void TMainWindow::SetCols(int value) {
    FBoard.SetCols(value, FClock());
    SetMoves(0);
}

void TMainWindow::SetRows(int value) {
    FBoard.SetRows(value, FClock());
    SetMoves(0);
}

void TMainWindow::SetMoves(int value) {
    FBoard.SetMoves(value);
    ui->CounterMenuID->setText(QString::number(value));
}

void TMainWindow::NewGame() {
    FBoard.NewGame(FClock());
    SetMoves(0);
}

void TMainWindow::OnNewGameMenuIDClick() {
    NewGame();
    Repaint();
}

void TMainWindow::OnClickGame_Exit() {
    close();
    QCoreApplication::quit();
}

// The client area is sized once, to the board of the first game; later boards of other
// sizes are drawn from its top-left corner.
void TMainWindow::OnCreate() {
    ui->ClientArea->setFixedSize(Cols() * DesignCellSize, Rows() * DesignCellSize);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TMainWindow::Repaint() {
    ui->ClientArea->repaint();
}

void TMainWindow::OnPaint() {
    QPainter canvas(ui->ClientArea);
    // Only the cells inside the client area are drawn: a loaded board may be far larger.
    DrawCells(canvas, FBoard, CellSize(), ui->ClientArea->rect());
}

void TMainWindow::OnMouseDown(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton) {
        return;
    }
    const int col = x / CellSize();
    const int row = y / CellSize();
    if (std::abs(EmptyX() - col) + std::abs(EmptyY() - row) != 1) {
        return;
    }
    TMoveDir dir = mdLeft;
    if (col == EmptyX()) {
        dir = row - EmptyY() == 1 ? mdDown : mdUp;
    } else if (col - EmptyX() == 1) {
        dir = mdRight;
    }
    if (!MoveEmpty(dir)) {
        return;
    }
    Repaint();
    SetMoves(Moves() + 1);
    CheckVictory();
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->ClientArea) {
        switch (event->type()) {
        case QEvent::Paint:
            OnPaint();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // The second press of a double click counts as a press of its own.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            OnMouseDown(mouse->button(), at.x(), at.y());
            return true;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace qx::app
