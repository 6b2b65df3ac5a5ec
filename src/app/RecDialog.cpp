#include "RecDialog.h"

#include "ui_RecDialog.h"

#include <QKeyEvent>

namespace qx::app {

TRecordsDialog::TRecordsDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TRecordsDialog>()) {
    ui->setupUi(this);
    OKBtn = ui->OKBtn;
    RecsListBox = ui->RecsListBox;
    // A title bar without a system menu or a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    OKBtn->setFocus();
}

TRecordsDialog::~TRecordsDialog() = default;

void TRecordsDialog::keyPressEvent(QKeyEvent* event) {
    // There is no cancel button, so Escape has nothing to close.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qx::app
