#include "GameFileDialog.h"

#include "ModalRunner.h"
#include "RussianFileList.h"
#include "Texts.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

namespace qx::app {

namespace {

// Whether a save to `path` may go ahead. A folder is let through: the dialog opens it.
bool MayBeWritten(const QString& path) {
    const QFileInfo file(path);
    if (file.isDir()) {
        return true;
    }
    const QFileInfo folder(file.absolutePath());
    return !(file.exists() && !file.isWritable()) && !(folder.exists() && !folder.isWritable());
}

} // namespace

TGameFileDialog::TGameFileDialog(QWidget* parent, const QString& name, const QString& title,
                                 AcceptMode mode)
    : QFileDialog(parent, title) {
    setObjectName(name);
    // Qt's own dialog: the same on every system, and its settings can be read back.
    setOption(QFileDialog::DontUseNativeDialog);
    setProxyModel(new RussianFileList(this));
    // Qt gives the columns of the detailed list the widths of English texts, narrower than
    // the Russian ones: they take the widths of their texts, and the names the rest.
    if (auto* list = findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        header->setSectionResizeMode(RussianFileList::NameColumn, QHeaderView::Stretch);
        for (const int column : {RussianFileList::SizeColumn, RussianFileList::TypeColumn,
                                 RussianFileList::DateColumn}) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
    setOption(QFileDialog::HideNameFilterDetails);
    setAcceptMode(mode);
    setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    setDefaultSuffix(texts::GameFileExtension());
    setNameFilters(texts::GameFileFilters());
    setDirectory(QDir::currentPath());
    setSizeGripEnabled(true);
}

std::optional<QString> TGameFileDialog::Choose() {
    const int result = ModalRunner::Current().Exec(*this);
    // The dialog is kept for the next time; a completion list still open under the name box
    // would stay on the screen and swallow the next click on the board.
    for (const QCompleter* completer : findChildren<QCompleter*>()) {
        completer->popup()->hide();
    }
    if (result != QDialog::Accepted) {
        return std::nullopt;
    }
    const QString path = selectedFiles().value(0);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

// Checked before Qt's own accept(), which asks whether an existing file is to be replaced.
void TGameFileDialog::accept() {
    if (acceptMode() == QFileDialog::AcceptSave) {
        const QString path = selectedFiles().value(0);
        if (!path.isEmpty() && !MayBeWritten(path)) {
            ShowMessage(texts::CannotWriteChosenFile(QFileInfo(path).fileName()), windowTitle());
            return;
        }
    }
    QFileDialog::accept();
}

} // namespace qx::app
