#include "WindowFrontEnd.h"

#include "GameFileDialog.h"
#include "GetN.h"
#include "ModalRunner.h"
#include "RecDialog.h"
#include "Texts.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

namespace qx::app {

namespace {

// `caption` with the accelerator that the menu bar gives an item whose caption names none:
// its first digit or Latin letter.
QString WithMenuBarAccelerator(const QString& caption) {
    if (caption.contains(QLatin1Char('&'))) {
        return caption;
    }
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const char c = caption[i].toLatin1(); // 0 for a character beyond Latin-1
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            return caption.left(i) + QLatin1Char('&') + caption.mid(i);
        }
    }
    return caption;
}

} // namespace

std::filesystem::path FileSystemPath(const QString& path) {
#if defined(Q_OS_WIN)
    return {path.toStdWString()};
#else
    return {QFile::encodeName(path).toStdString()};
#endif
}

WindowFrontEnd::WindowFrontEnd(QWidget& window, QWidget& board, QAction& counter)
    : FWindow(window), FBoard(board), FCounter(counter) {}

void WindowFrontEnd::ShowMessage(std::string_view text, std::string_view caption) {
    app::ShowMessage(texts::FromUtf8(text), texts::FromUtf8(caption));
}

std::string WindowFrontEnd::AskName(std::string_view prompt) {
    TGetNameDlg dialog;
    dialog.SetPrompt(texts::FromUtf8(prompt));
    ModalRunner::Current().Exec(dialog);
    return dialog.UserName->text().toStdString();
}

void WindowFrontEnd::ShowRecords(const std::vector<std::string>& lines) {
    TRecordsDialog dialog;
    for (const std::string& line : lines) {
        dialog.RecsListBox->addItem(texts::FromUtf8(line));
    }
    ModalRunner::Current().Exec(dialog);
}

void WindowFrontEnd::CreateGameDialogs() {
    if (SaveGameDialog != nullptr) {
        return;
    }
    SaveGameDialog = new TGameFileDialog(&FWindow, QStringLiteral("SaveGameDialog"),
                                         texts::SaveGameTitle(), QFileDialog::AcceptSave);
    LoadGameDialog = new TGameFileDialog(&FWindow, QStringLiteral("LoadGameDialog"),
                                         texts::LoadGameTitle(), QFileDialog::AcceptOpen);
}

std::optional<std::filesystem::path> WindowFrontEnd::ChooseGameFile(GameFileChoice choice) {
    CreateGameDialogs();
    TGameFileDialog& dialog = choice == GameFileChoice::Save ? *SaveGameDialog : *LoadGameDialog;
    const std::optional<QString> path = dialog.Choose();
    if (!path) {
        return std::nullopt;
    }
    return FileSystemPath(*path);
}

void WindowFrontEnd::Repaint() {
    FBoard.repaint();
}

void WindowFrontEnd::ShowMoves(int moves) {
    // Its accelerator does nothing: the counter is no command.
    FCounter.setText(WithMenuBarAccelerator(QString::number(moves)));
}

} // namespace qx::app
