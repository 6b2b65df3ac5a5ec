#include "GameSession.h"

#include "Cp1251.h"
#include "GameFiles.h"
#include "GameTexts.h"
#include "SavedGame.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace qx {

namespace {

std::int64_t CalendarSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// Opened by its bare name at every access, so that it is the one in the current folder of
// that moment.
std::filesystem::path RecordsPath() {
    return {RecordsFileName};
}

} // namespace

GameSession::GameSession(GameFrontEnd& frontEnd, Clock clock)
    : FFrontEnd(frontEnd), FClock(clock ? std::move(clock) : Clock(CalendarSeconds)) {
    // The first game, then the counter (the cell size is fixed from the start).
    NewGame();
    SetMoves(0);
}

void GameSession::SetClock(Clock clock) {
    FClock = std::move(clock);
}

// --- The board ---------------------------------------------------------------------------

void GameSession::SetCols(int value) {
    FBoard.SetCols(value, FClock());
    SetMoves(0);
}

void GameSession::SetRows(int value) {
    FBoard.SetRows(value, FClock());
    SetMoves(0);
}

void GameSession::SetMoves(int value) {
    FBoard.SetMoves(value);
    FFrontEnd.ShowMoves(value);
}

void GameSession::NewGame() {
    FBoard.NewGame(FClock());
    SetMoves(0);
}

void GameSession::NewGameCommand() {
    NewGame();
    FFrontEnd.Repaint();
}

// The moved tile is on the screen and the counter shows the move before the victory check can
// show a message.
void GameSession::Press(int x, int y) {
    const std::optional<TMoveDir> dir =
        MoveForPress(x / CellSize, y / CellSize, FBoard.EmptyX(), FBoard.EmptyY());
    if (!dir || !MoveEmpty(*dir)) {
        return;
    }
    FFrontEnd.Repaint();
    SetMoves(FBoard.Moves() + 1);
    CheckVictory();
}

// --- The win and the records -------------------------------------------------------------

void GameSession::CheckVictory() {
    if (!FBoard.IsSolved()) {
        return;
    }
    // A failed reload keeps the entries of an earlier load, and the result is ranked among
    // them, so that the table stays in order.
    LoadRecords();
    const std::int32_t moves = FBoard.Moves();
    const std::string text = CongratulationText(moves);
    const int place = FRecords.PlaceOf(moves);
    if (place >= MaxRecords) {
        FFrontEnd.ShowMessage(text, texts::VictoryCaption);
    } else {
        const std::string name = AskName(text);
        // Every front end's name box takes only characters that Windows-1251 holds.
        const std::string stored = Utf8ToCp1251(name).value_or(*Utf8ToCp1251(texts::AnonymousName));
        FRecords.Insert(place, MakeRecordEntry(stored, moves));
        SaveRecords();
        RatingsCommand();
    }
    NewGame();
    FFrontEnd.Repaint();
}

// On success the table takes the file's entries in the file's order; on failure it keeps what
// it held and 0 is returned.
int GameSession::LoadRecords() {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadRecordsFile(RecordsPath());
    if (!bytes) {
        FFrontEnd.ShowMessage(texts::CannotOpenFile, texts::ErrorCaption);
        return 0;
    }
    FRecords = TRecordsTable::Decode(*bytes);
    return FRecords.Count();
}

void GameSession::SaveRecords() {
    if (!WriteWholeFile(RecordsPath(), FRecords.Encode())) {
        FFrontEnd.ShowMessage(texts::CannotCreateFile, texts::ErrorCaption);
    }
}

std::string GameSession::AskName(std::string_view prompt) {
    std::string name = FFrontEnd.AskName(prompt);
    if (name.empty()) {
        name = texts::AnonymousName;
    }
    return name;
}

void GameSession::RatingsCommand() {
    const int count = LoadRecords();
    std::vector<std::string> lines;
    std::ranges::transform(FRecords.Entries().first(static_cast<std::size_t>(count)),
                           std::back_inserter(lines), [](const TRecordEntry& entry) {
                               return texts::RecordLine(Cp1251ToUtf8(RecordName(entry)),
                                                        entry.Moves);
                           });
    FFrontEnd.ShowRecords(lines);
}

// --- Saved games -------------------------------------------------------------------------

void GameSession::SaveCommand() {
    const std::optional<std::filesystem::path> path =
        FFrontEnd.ChooseGameFile(GameFrontEnd::GameFileChoice::Save);
    if (!path) {
        return;
    }
    if (!WriteWholeFile(*path, EncodeSavedGame(FBoard))) {
        FFrontEnd.ShowMessage(texts::CannotCreateFile, texts::ErrorCaption);
    }
}

void GameSession::LoadCommand() {
    const std::optional<std::filesystem::path> path =
        FFrontEnd.ChooseGameFile(GameFrontEnd::GameFileChoice::Load);
    if (!path) {
        return;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = ReadSavedGameFile(*path);
    if (!bytes) {
        FFrontEnd.ShowMessage(texts::CannotOpenFile, texts::ErrorCaption);
        return;
    }
    const SavedGameDecoding decoding = DecodeSavedGame(*bytes);
    if (decoding.Fault != SavedGameFault::None) {
        FFrontEnd.ShowMessage(texts::DamagedFile, texts::ErrorCaption);
        return;
    }
    const SavedGameApplying applying = ApplySavedGame(FBoard, decoding.Game, FClock);
    SetMoves(decoding.Game.Moves); // the counter shows the stored count
    if (applying == SavedGameApplying::SecondEmptyCell) {
        // Shown while the board holds the cells laid so far.
        FFrontEnd.ShowMessage(texts::DamagedFile, texts::ErrorCaption);
        NewGame();
    }
    FFrontEnd.Repaint();
}

} // namespace qx
