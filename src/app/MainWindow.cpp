#include "MainWindow.h"

#include "About.h"
#include "CellPainter.h"
#include "HelpDlg.h"
#include "ModalRunner.h"
#include "WindowFrontEnd.h"
#include "ui_MainWindow.h"

#include <QLayout>
#include <QPainter>
#include <utility>

namespace qx::app {

namespace {

constexpr int DesignCellSize = 50;
constexpr QPoint DesignPosition{198, 117};

} // namespace

TMainWindow::TMainWindow(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TMainWindow>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The design places the outer frame. A position given before the window exists is taken
    // as the frame's; changing the flags forgets the stored one, so it is given again here.
    move(DesignPosition);
    setWindowIcon(QIcon(QStringLiteral(":/qx/icon.png")));

    connect(ui->NewGameMenuID, &QAction::triggered, this, &TMainWindow::OnNewGameMenuIDClick);
    connect(ui->OnSaveGameMenuID, &QAction::triggered, this, &TMainWindow::OnSaveGameMenuIDClick);
    connect(ui->OnLoadGameMenuID, &QAction::triggered, this, &TMainWindow::OnLoadGameMenuIDClick);
    connect(ui->RatingsMenuID, &QAction::triggered, this, &TMainWindow::RatingsMenuIDClick);
    connect(ui->ExitMenuID, &QAction::triggered, this, &TMainWindow::OnClickGame_Exit);
    connect(ui->HelpMenuID, &QAction::triggered, this, &TMainWindow::OnHelpMenuIDClick);
    connect(ui->AboutMenuID, &QAction::triggered, this, &TMainWindow::OnAboutMenuIDClick);
    connect(ui->ClientArea, &TBoardView::Paint, this, &TMainWindow::OnPaint);
    connect(ui->ClientArea, &TBoardView::MouseDown, this, &TMainWindow::OnMouseDown);

    // The game itself: a shuffled 4 by 4 board, the cell size and the counter.
    FFrontEnd = std::make_unique<WindowFrontEnd>(*this, *ui->ClientArea, *ui->CounterMenuID);
    FSession = std::make_unique<GameSession>(*FFrontEnd);

    OnCreate();
}

TMainWindow::~TMainWindow() = default;

QWidget* TMainWindow::ClientArea() const {
    return ui->ClientArea;
}

void TMainWindow::SetClock(Clock clock) {
    FSession->SetClock(std::move(clock));
}

void TMainWindow::OnNewGameMenuIDClick() {
    FSession->NewGameCommand();
}

void TMainWindow::OnSaveGameMenuIDClick() {
    FSession->SaveCommand();
}

void TMainWindow::OnLoadGameMenuIDClick() {
    FSession->LoadCommand();
}

void TMainWindow::RatingsMenuIDClick() {
    FSession->RatingsCommand();
}

void TMainWindow::OnClickGame_Exit() {
    close();
    QCoreApplication::quit();
}

void TMainWindow::CheckVictory() {
    FSession->CheckVictory();
}

int TMainWindow::LoadRecords() {
    return FSession->LoadRecords();
}

void TMainWindow::SaveRecords() {
    FSession->SaveRecords();
}

void TMainWindow::AskName(const QString& PromptText, QString& PlayerName) {
    PlayerName = QString::fromStdString(FSession->AskName(PromptText.toStdString()));
}

// The client area is sized once, to the board of the first game; later boards of other
// sizes are drawn from its top-left corner.
void TMainWindow::OnCreate() {
    ui->ClientArea->setFixedSize(Cols() * DesignCellSize, Rows() * DesignCellSize);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The window takes its final size now: one whose size still changes as it is shown is
    // placed by its client area, and a window manager's frame would then stand above and left
    // of the designed position.
    layout()->activate();
}

void TMainWindow::Repaint() {
    FFrontEnd->Repaint();
}

void TMainWindow::OnPaint() {
    QPainter canvas(ui->ClientArea);
    ForEachCellIn(GameBoard(), CellSize(), ui->ClientArea->rect(),
                  [&](int col, int row) { DrawCell(canvas, col, row); });
}

void TMainWindow::DrawCell(QPainter& canvas, int col, int row) {
    PaintCell(canvas, col, row, GameBoard().Cell(row, col), CellSize());
}

// The front end filters the buttons; the session takes the left presses.
void TMainWindow::OnMouseDown(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton) {
        return;
    }
    FSession->Press(x, y);
}

void TMainWindow::OnHelpMenuIDClick() {
    THelpDialog dialog;
    ModalRunner::Current().Exec(dialog);
}

void TMainWindow::OnAboutMenuIDClick() {
    TAboutBox dialog;
    ModalRunner::Current().Exec(dialog);
}

} // namespace qx::app
