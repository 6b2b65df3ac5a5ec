#pragma once

#include "Board.h"
#include "GameFrontEnd.h"
#include "Records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qx {

// One game from start-up to exit, without any window: the board, the move counter, the records
// table and its file, and the order of effects of every command. A front end turns its events
// into these calls and shows what the session asks of it through its GameFrontEnd.
class GameSession {
public:
    // The clock seeds each new game's shuffle with the calendar time in whole seconds.
    using Clock = std::function<std::int64_t()>;

    static constexpr int CellSize = 50;

    // A shuffled 4 by 4 game with the counter at 0 (shown through `frontEnd`). Without a clock,
    // the calendar's.
    explicit GameSession(GameFrontEnd& frontEnd, Clock clock = nullptr);

    const Board& GameBoard() const { return FBoard; }
    const TRecordsTable& Records() const { return FRecords; }
    void SetClock(Clock clock);

    // The board's own operations, as the window exposes them; none repaints.
    void SetCols(int value);
    void SetRows(int value);
    void SetMoves(int value);
    void SetEmptyX(int value) { FBoard.SetEmptyX(value); }
    void SetEmptyY(int value) { FBoard.SetEmptyY(value); }
    void SetCell(int row, int col, int value) { FBoard.SetCell(row, col, value); }
    void NewGame();
    bool MoveEmpty(TMoveDir dir) { return FBoard.MoveEmpty(dir); }

    // The commands.
    void NewGameCommand();    // a new game, then a repaint
    void Press(int x, int y); // a left press at pixel (x, y) of the board
    void SaveCommand();
    void LoadCommand();
    void RatingsCommand(); // reloads the records file and lists it

    // After every move the player makes.
    void CheckVictory();

    // The records file RecordsFileName in the current folder.
    int LoadRecords();
    void SaveRecords();

    // The name prompt: the name that the player left in it, AnonymousName for none (UTF-8).
    std::string AskName(std::string_view prompt);

private:
    GameFrontEnd& FFrontEnd;
    Clock FClock;
    Board FBoard;
    TRecordsTable FRecords;
};

} // namespace qx
