#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace qx::app {

void ProvideRuntimeFolder() {
#ifdef Q_OS_UNIX
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return;
    }
    const uid_t user = ::geteuid();
    const QString path = QDir::tempPath() + QStringLiteral("/qx-runtime-") + QString::number(user);
    // What Qt asks of the folder: the user's alone.
    constexpr QFile::Permissions privateMode =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QDir().mkdir(path, privateMode); // fails when the name is taken: then it is looked at
    const QFileInfo folder(path);
    if (folder.isSymLink() || !folder.isDir() || folder.ownerId() != user) {
        return;
    }
    // Qt compares the owner's and the others' bits alone; the "user" bits say what this
    // process may do.
    constexpr QFile::Permissions otherBits = QFile::ReadGroup | QFile::WriteGroup |
                                             QFile::ExeGroup | QFile::ReadOther |
                                             QFile::WriteOther | QFile::ExeOther;
    if ((folder.permissions() & (privateMode | otherBits)) != privateMode &&
        !QFile::setPermissions(path, privateMode)) {
        return;
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
#endif
}

} // namespace qx::app
