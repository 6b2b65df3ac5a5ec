#include "RussianFileList.h"

#include "Texts.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QMimeDatabase>

namespace qx::app {

RussianFileList::RussianFileList(QObject* parent)
    : QIdentityProxyModel(parent),
      // The shared MIME database names a folder in the program's language, as it names the
      // types of files in the list.
      FFolderType(QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment()) {}

QVariant RussianFileList::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr || !index.isValid()) {
        return QIdentityProxyModel::data(index, role);
    }
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
    case SizeColumn:
        if (info.isDir()) {
            break;
        }
        return texts::FileSize(info.size());
    case TypeColumn:
        if (info.isDir()) {
            return FFolderType;
        }
        break;
    case DateColumn:
        return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}

} // namespace qx::app
