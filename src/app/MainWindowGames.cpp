#include "MainWindow.h"
#include "Messages.h"
#include "ModalRunner.h"
#include "SavedGame.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>
#include <algorithm>
#include <optional>
#include <vector>

namespace qx::app {

namespace {

const QString DamagedText = QStringLiteral("Файл повреждён или имеет неверный формат");

QFileDialog* MakeGameDialog(QWidget* parent, const QString& name, const QString& title,
                            QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(parent, title);
    dialog->setObjectName(name);
    // Qt's own dialog: the same on every system, and its settings can be read back.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                        : QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(QStringLiteral("qx"));
    dialog->setNameFilters({QStringLiteral("Игры qx (*.qx)"), QStringLiteral("Все файлы (*)")});
    dialog->setDirectory(QDir::currentPath());
    dialog->setSizeGripEnabled(true);
    return dialog;
}

// Runs `dialog` and gives the confirmed file, or nothing when it was cancelled.
std::optional<QString> ChooseFile(QFileDialog& dialog) {
    const int result = ModalRunner::Current().Exec(dialog);
    // The dialog is kept for the next time; a completion list still open under the name box
    // would stay on the screen and swallow the next click on the board.
    for (const QCompleter* completer : dialog.findChildren<QCompleter*>()) {
        completer->popup()->hide();
    }
    if (result != QDialog::Accepted) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

// Appends bytes of `file` until `bytes` holds `total` of them or the file ends.
bool ReadUpTo(QFile& file, std::vector<std::uint8_t>& bytes, std::uint64_t total) {
    constexpr std::uint64_t Chunk = std::uint64_t{1} << 20;
    while (bytes.size() < total) {
        const std::size_t held = bytes.size();
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(total - held, Chunk));
        bytes.resize(held + want);
        const qint64 got =
            file.read(reinterpret_cast<char*>(bytes.data() + held), static_cast<qint64>(want));
        if (got < 0) {
            return false;
        }
        bytes.resize(held + static_cast<std::size_t>(got));
        if (got == 0) {
            break;
        }
    }
    return true;
}

// The file's header and no more cells than that header announces: a forged header cannot
// make the load hold more than the file has, nor a file that never ends more than the game.
std::optional<std::vector<std::uint8_t>> ReadGameFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadUpTo(file, bytes, 1 + 3 * std::uint64_t{SavedGameMaxWidth})) {
        return std::nullopt;
    }
    const std::uint64_t length = SavedGameLength(bytes);
    if (length > bytes.size()) {
        if (!file.isSequential()) {
            bytes.reserve(static_cast<std::size_t>(
                std::min<std::uint64_t>(length, static_cast<std::uint64_t>(file.size()))));
        }
        if (!ReadUpTo(file, bytes, length)) {
            return std::nullopt;
        }
    }
    return bytes;
}

void ApplySavedGame(TMainWindow& window, const SavedGame& game) {
    // Each of SetCols and SetRows lays out a fresh table, so for a moment the new value of one
    // dimension meets the old value of the other. Of the two orders the one with the smaller
    // table never exceeds the old board or the new one; the other could be vastly larger than
    // either (a long row loaded after a long column). Both end in the same game.
    const auto colsFirst = static_cast<std::int64_t>(game.Cols) * window.Rows();
    const auto rowsFirst = static_cast<std::int64_t>(window.Cols()) * game.Rows;
    if (colsFirst <= rowsFirst) {
        window.SetCols(game.Cols);
        window.SetRows(game.Rows);
    } else {
        window.SetRows(game.Rows);
        window.SetCols(game.Cols);
    }
    window.SetMoves(game.Moves);

    // Without a cell holding 0 the empty cell stays where the shuffle left it.
    bool emptyFound = false;
    for (int row = 0; row < game.Rows; ++row) {
        for (int col = 0; col < game.Cols; ++col) {
            const int value = game.Cell(row, col);
            window.SetCell(row, col, value);
            if (value != 0) {
                continue;
            }
            if (!emptyFound) {
                window.SetEmptyX(col);
                window.SetEmptyY(row);
                emptyFound = true;
                continue;
            }
            ShowMessage(DamagedText, ErrorCaption());
            window.NewGame();
            window.Repaint();
            return;
        }
    }
    window.Repaint();
}

} // namespace

void TMainWindow::CreateGameDialogs() {
    if (SaveGameDialog != nullptr) {
        return;
    }
    SaveGameDialog = MakeGameDialog(this, QStringLiteral("SaveGameDialog"),
                                    QStringLiteral("Сохранение игры"), QFileDialog::AcceptSave);
    LoadGameDialog = MakeGameDialog(this, QStringLiteral("LoadGameDialog"),
                                    QStringLiteral("Загрузка игры"), QFileDialog::AcceptOpen);
}

void TMainWindow::OnSaveGameMenuIDClick() {
    CreateGameDialogs();
    const std::optional<QString> path = ChooseFile(*SaveGameDialog);
    if (!path) {
        return;
    }
    const std::vector<std::uint8_t> bytes = EncodeSavedGame(FBoard);
    // The game goes to a temporary file that replaces the chosen one only once it is whole,
    // so a cut write leaves a former file as it was.
    QSaveFile file(*path);
    const auto size = static_cast<qint64>(bytes.size());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.commit()) {
        ShowMessage(CannotCreateFileText(), ErrorCaption());
    }
}

void TMainWindow::OnLoadGameMenuIDClick() {
    CreateGameDialogs();
    const std::optional<QString> path = ChooseFile(*LoadGameDialog);
    if (!path) {
        return;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = ReadGameFile(*path);
    if (!bytes) {
        ShowMessage(CannotOpenFileText(), ErrorCaption());
        return;
    }
    const SavedGameDecoding decoding = DecodeSavedGame(*bytes);
    if (decoding.Fault != SavedGameFault::None) {
        ShowMessage(DamagedText, ErrorCaption());
        return;
    }
    ApplySavedGame(*this, decoding.Game);
}

} // namespace qx::app
