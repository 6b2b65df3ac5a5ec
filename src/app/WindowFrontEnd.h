#pragma once

#include "GameFrontEnd.h"

#include <QString>
#include <filesystem>

class QAction;
class QWidget;

namespace qx::app {

class TGameFileDialog;

// The file as the game's file functions name it: the bytes that Qt itself would open on this
// system (on Windows its UTF-16 name), so that a name of any script reaches the same file.
std::filesystem::path FileSystemPath(const QString& path);

// The main window's side of the game session: each request of the session as a Qt dialog,
// message box or repaint. Every dialog runs through the current ModalRunner.
class WindowFrontEnd final : public GameFrontEnd {
public:
    // `window` is the owner of the file dialogs, `board` the widget that shows the board and
    // `counter` the move counter in the menu bar.
    WindowFrontEnd(QWidget& window, QWidget& board, QAction& counter);

    void ShowMessage(std::string_view text, std::string_view caption) override;
    std::string AskName(std::string_view prompt) override;
    void ShowRecords(const std::vector<std::string>& lines) override;
    std::optional<std::filesystem::path> ChooseGameFile(GameFileChoice choice) override;
    void Repaint() override;
    void ShowMoves(int moves) override;

private:
    // The two file dialogs are made at the first save or load and then kept, so that they
    // remember their folder; making them costs more than the rest of start-up.
    void CreateGameDialogs();

    QWidget& FWindow;
    QWidget& FBoard;
    QAction& FCounter;
    TGameFileDialog* SaveGameDialog = nullptr;
    TGameFileDialog* LoadGameDialog = nullptr;
};

} // namespace qx::app
