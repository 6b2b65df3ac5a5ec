#pragma once

#include "Plural.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Every text that the program's own code shows to the player. The texts of the stored layouts
// (.ui) stay there, and the congratulation is built by the records rules.
namespace qx::app::texts {

inline QString ErrorCaption() {
    return QStringLiteral("Ошибка");
}
inline QString CannotOpenFile() {
    return QStringLiteral("Не удалось открыть файл");
}
inline QString CannotCreateFile() {
    return QStringLiteral("Не удалось создать файл");
}
inline QString DamagedFile() {
    return QStringLiteral("Файл повреждён или имеет неверный формат");
}

inline QString VictoryCaption() {
    return QStringLiteral("Победа");
}
// The name under which a result is stored when the name box is left empty.
inline QString AnonymousName() {
    return QStringLiteral("Аноним");
}
// One line of the records list.
inline QString RecordLine(const QString& name, int moves) {
    // Both in one pass, so that a "%1" in a name stays as it is.
    return QStringLiteral("%1 - %2").arg(name, QString::number(moves));
}

inline QString SaveGameTitle() {
    return QStringLiteral("Сохранение игры");
}
inline QString LoadGameTitle() {
    return QStringLiteral("Загрузка игры");
}
inline QStringList GameFileFilters() {
    return {QStringLiteral("Игры qx (*.qx)"), QStringLiteral("Все файлы (*)")};
}
// The size of a file in the list of the file dialogs: «1 байт», «77 байтов», «1,5 кБ».
inline QString FileSize(qint64 bytes) {
    if (bytes < 1024) {
        return QString::fromStdString(CountedNoun(bytes, {"байт", "байта", "байтов"}));
    }
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}
// Shown by the save dialog, which stays open, when the chosen file cannot be written.
inline QString CannotWriteChosenFile(const QString& fileName) {
    return QStringLiteral("В файл «%1» нельзя записать.\nВыберите другое имя файла.").arg(fileName);
}

inline QString Rules() {
    return QStringLiteral(
        "Правила игры просты. 15 из 16 игровых ячеек заняты фишками с номерами, и одна "
        "свободна. Игрок может передвинуть любую из фишек, соседствующих со свободным полем, на "
        "него (фишка, расположенная по диагонали от свободной ячейки, не считается соседней). "
        "Для того, чтобы передвинуть фишку, нужно щёлкнуть по ней мышью. Чтобы выиграть, игрок "
        "должен такими перемещениями перевести исходную ситуацию в такую:");
}
inline QString HomepageLine(const QString& homepage) {
    return QStringLiteral("Адрес Интернете: ") + homepage;
}
inline QString AuthorEmailLine(const QString& email) {
    return QStringLiteral("E-mail автора: ") + email;
}
inline QString VersionLine(const QString& version) {
    return QStringLiteral("Версия ") + version;
}

} // namespace qx::app::texts
