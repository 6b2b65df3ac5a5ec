#pragma once

#include "Board.h"
#include "CellPainter.h"
#include "GameSession.h"
#include "Records.h"

#include <memory>
#include <windows.h>

namespace qx::win {

class WindowFrontEnd;

// The game's one window: the board below a menu bar that also shows the move counter. It owns
// the game session for the whole run; every action enters through one of its handlers, which
// hand it to the session, and the session's requests come back through the window's front end
// as its dialogs, message boxes and repaints.
class TMainWindow {
public:
    // The clock seeds each new game's shuffle with the calendar time in whole seconds.
    using Clock = GameSession::Clock;
    enum class MouseButton { Left, Right, Middle };

    // The window at its designed place, not yet shown, with a new shuffled game; owned by
    // `owner`, the application's window, which stands for it on the task bar (a window
    // without an owner stands there itself).
    explicit TMainWindow(HWND owner = nullptr);
    ~TMainWindow();
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    // Null once the window is closed.
    HWND Handle() const { return FHandle; }
    void Show(int showCommand);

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

    void SetClock(Clock clock) { FSession->SetClock(std::move(clock)); }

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

    // The records table: loaded from and saved to the records file in the current folder.
    int LoadRecords() { return FSession->LoadRecords(); }
    void SaveRecords() { FSession->SaveRecords(); }
    const TRecordsTable& Records() const { return FSession->Records(); }

    // Clears the whole client area and paints the board into it at once.
    void Repaint();

    // The edge of a cell in the screen's pixels.
    int CellPixels() const;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id);

    void OnCreate();
    void OnPaint(HDC canvas, const RECT& area);
    void DrawCell(HDC canvas, int col, int row);
    void OnMouseDown(MouseButton button, int x, int y);
    void OnDpiChanged(int dpi, const RECT& suggested);
    // Gives the client area the size `design` (in pixels at 96 pixels per inch) at the screen's
    // resolution; the window grows or shrinks around it.
    void SetClientSize(SIZE design);

    HWND FHandle = nullptr;
    int FDpi = 96;
    SIZE FDesignClient{};
    std::unique_ptr<TTileFont> FTileFont;
    // Made once the menu bar exists, since the session shows its counter from the start.
    std::unique_ptr<WindowFrontEnd> FFrontEnd;
    std::unique_ptr<GameSession> FSession;
};

} // namespace qx::win
