#pragma once

#include "GameTexts.h"
#include "Plural.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <string_view>

// Every text that the window's own code shows to the player: the texts shared with every front
// end of the game (GameTexts.h) as Qt strings, and those of the Qt dialogs alone. The texts of
// the stored layouts (.ui) stay there; the game session hands over the texts of its messages.
namespace qx::app::texts {

inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString SaveGameTitle() {
    return FromUtf8(qx::texts::SaveGameTitle);
}
inline QString LoadGameTitle() {
    return FromUtf8(qx::texts::LoadGameTitle);
}
inline QString GameFileExtension() {
    return FromUtf8(qx::texts::GameFileExtension);
}
// Qt's pattern of every file is "*".
inline QStringList GameFileFilters() {
    return {FromUtf8(qx::texts::GameFilesFilterName) + QStringLiteral(" (") +
                FromUtf8(qx::texts::GameFilesPattern) + QLatin1Char(')'),
            FromUtf8(qx::texts::AllFilesFilterName) + QStringLiteral(" (*)")};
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
    return FromUtf8(qx::texts::CannotWriteChosenFile(fileName.toStdString()));
}

inline QString Rules() {
    return FromUtf8(qx::texts::Rules);
}
inline QString HomepageLine(const QString& homepage) {
    return FromUtf8(qx::texts::HomepagePrefix) + homepage;
}
inline QString AuthorEmailLine(const QString& email) {
    return FromUtf8(qx::texts::AuthorEmailPrefix) + email;
}
inline QString VersionLine(const QString& version) {
    return FromUtf8(qx::texts::VersionPrefix) + version;
}

} // namespace qx::app::texts
