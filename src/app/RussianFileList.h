#pragma once

#include <QIdentityProxyModel>
#include <QString>

namespace qx::app {

// The list of files in the game's file dialogs, with sizes, types and dates in Russian whatever
// the system's language. Qt writes the sizes and dates of its file list in the system's locale,
// not the program's, and its Russian translation has no name for the type of a folder.
class RussianFileList : public QIdentityProxyModel {
    Q_OBJECT

public:
    // The columns of Qt's file list; all but the names are written here.
    enum Column { NameColumn = 0, SizeColumn = 1, TypeColumn = 2, DateColumn = 3 };

    explicit RussianFileList(QObject* parent);

    QVariant data(const QModelIndex& index, int role) const override;

private:
    QString FFolderType;
};

} // namespace qx::app
