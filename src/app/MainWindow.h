#pragma once

#include "Board.h"
#include "GameSession.h"
#include "Records.h"

#include <QMainWindow>
#include <memory>

class QPainter;

namespace Ui {
class TMainWindow;
}

namespace qx::app {

class WindowFrontEnd;

// The game's one window: the board below a menu bar that also shows the move counter.
// It owns the game session for the whole run; every action enters through one of its
// handlers, which hand it to the session, and the session's requests come back through the
// window's front end as its dialogs, message boxes and repaints.
class TMainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The clock seeds each new game's shuffle with the calendar time in whole seconds.
    using Clock = GameSession::Clock;

    explicit TMainWindow(QWidget* parent = nullptr);
    ~TMainWindow() override;

    int Cols() const { return GameBoard().Cols(); }
    int Rows() const { return GameBoard().Rows(); }
    int CellSize() const { return GameSession::CellSize; }
    int EmptyX() const { return GameBoard().EmptyX(); }
    int EmptyY() const { return GameBoard().EmptyY(); }
    int Moves() const { return GameBoard().Moves(); }
    const Board& GameBoard() const { return FSession->GameBoard(); }

    void SetCols(int value) { FSession->SetCols(value); }
    void SetRows(int value) { FSession->SetRows(value); }
    void SetMoves(int value) { FSession->SetMoves(value); }
    void SetEmptyX(int value) { FSession->SetEmptyX(value); }
    void SetEmptyY(int value) { FSession->SetEmptyY(value); }
    // Writes one cell of the table directly, as a loaded game does.
    void SetCell(int row, int col, int value) { FSession->SetCell(row, col, value); }

    void NewGame() { FSession->NewGame(); }
    bool MoveEmpty(TMoveDir dir) { return FSession->MoveEmpty(dir); }
    bool IsSolved() const { return GameBoard().IsSolved(); }

    void SetClock(Clock clock);

    // The menu's commands.
    void OnNewGameMenuIDClick();
    void OnSaveGameMenuIDClick();
    void OnLoadGameMenuIDClick();
    void RatingsMenuIDClick();
    void OnClickGame_Exit();
    void OnHelpMenuIDClick();
    void OnAboutMenuIDClick();

    // Runs after every move the player makes.
    void CheckVictory();

    // The records table: loaded from and saved to the records file in the current directory.
    int LoadRecords();
    void SaveRecords();
    void AskName(const QString& PromptText, QString& PlayerName);
    const TRecordsTable& Records() const { return FSession->Records(); }

    // Repaints the whole client area at once.
    void Repaint();

    // The area below the menu bar on which the board is drawn.
    QWidget* ClientArea() const;

private:
    void OnCreate();
    void OnPaint();
    void DrawCell(QPainter& canvas, int col, int row);
    void OnMouseDown(Qt::MouseButton button, int x, int y);

    std::unique_ptr<Ui::TMainWindow> ui;
    // Made once the menu bar exists, since the session shows its counter from the start.
    std::unique_ptr<WindowFrontEnd> FFrontEnd;
    std::unique_ptr<GameSession> FSession;
};

} // namespace qx::app
