#include "Cp1251.h"
#include "GetN.h"
#include "MainWindow.h"
#include "Messages.h"
#include "ModalRunner.h"
#include "RecDialog.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSaveFile>
#include <algorithm>

namespace qx::app {

namespace {

const QString AnonymousName = QStringLiteral("Аноним");

QString RecordsPath() {
    return QString::fromLatin1(RecordsFileName);
}

} // namespace

// On success the table takes the file's entries in the file's order; on failure it keeps what
// it held and 0 is returned.
int TMainWindow::LoadRecords() {
    QFile file(RecordsPath());
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(CannotOpenFileText(), ErrorCaption());
        return 0;
    }
    const QByteArray bytes = file.read(static_cast<qint64>(RecordsReadLimit));
    if (file.error() != QFileDevice::NoError) {
        ShowMessage(CannotOpenFileText(), ErrorCaption());
        return 0;
    }
    const std::vector<TRecordEntry> entries =
        DecodeRecords(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                static_cast<std::size_t>(bytes.size())));
    std::copy(entries.begin(), entries.end(), FRecords.begin());
    FRecordCount = static_cast<int>(entries.size());
    return FRecordCount;
}

// The new file replaces the old one only once it has been written whole, so a failed write
// leaves the former table on disk. The buffer is flushed before the commit because commit()
// does not notice a failure of its own final flush (a full disk) and would put the cut file
// in place; an uncommitted file is discarded.
void TMainWindow::SaveRecords() {
    const std::vector<std::uint8_t> bytes = EncodeRecords(Records());
    QSaveFile file(RecordsPath());
    const bool saved =
        file.open(QIODevice::WriteOnly) &&
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
        file.flush() && file.commit();
    if (!saved) {
        ShowMessage(CannotCreateFileText(), ErrorCaption());
    }
}

void TMainWindow::AskName(const QString& PromptText, QString& PlayerName) {
    TGetNameDlg dialog;
    dialog.SetPrompt(PromptText);
    ModalRunner::Current().Exec(dialog);
    PlayerName = dialog.UserName->text();
    if (PlayerName.isEmpty()) {
        PlayerName = AnonymousName;
    }
}

void TMainWindow::CheckVictory() {
    if (!IsSolved()) {
        return;
    }
    // A failed reload keeps the entries of an earlier load, and the result is ranked among
    // them, so that the table stays in order.
    LoadRecords();
    const std::int32_t moves = Moves();
    const QString text = QString::fromStdString(CongratulationText(moves));
    const int place = RecordPlace(Records(), moves);
    if (place >= MaxRecords) {
        ShowMessage(text, QStringLiteral("Победа"));
    } else {
        QString name;
        AskName(text, name);
        // The name box only takes characters that Windows-1251 holds.
        const std::string stored =
            Utf8ToCp1251(name.toStdString()).value_or(*Utf8ToCp1251(AnonymousName.toStdString()));
        FRecordCount = InsertRecord(FRecords, FRecordCount, place, MakeRecordEntry(stored, moves));
        SaveRecords();
        RatingsMenuIDClick();
    }
    NewGame();
    Repaint();
}

void TMainWindow::RatingsMenuIDClick() {
    const int count = LoadRecords();
    TRecordsDialog dialog;
    for (const TRecordEntry& entry : Records().first(static_cast<std::size_t>(count))) {
        // Both in one pass, so that a "%1" in a name stays as it is.
        dialog.RecsListBox->addItem(QStringLiteral("%1 - %2").arg(
            QString::fromStdString(Cp1251ToUtf8(RecordName(entry))), QString::number(entry.Moves)));
    }
    ModalRunner::Current().Exec(dialog);
}

} // namespace qx::app
