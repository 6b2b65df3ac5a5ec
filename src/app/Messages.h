#pragma once

#include <QString>

namespace qx::app {

// The caption and texts of the file errors that several commands report.
inline QString ErrorCaption() {
    return QStringLiteral("Ошибка");
}
inline QString CannotOpenFileText() {
    return QStringLiteral("Не удалось открыть файл");
}
inline QString CannotCreateFileText() {
    return QStringLiteral("Не удалось создать файл");
}

} // namespace qx::app
