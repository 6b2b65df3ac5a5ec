#include "RecDialog.h"

#include "ui_RecDialog.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>

namespace qx::app {

namespace {

constexpr int LineHeight = 13;

} // namespace

TRecordsDialog::TRecordsDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TRecordsDialog>()) {
    ui->setupUi(this);
    OKBtn = ui->OKBtn;
    RecsListBox = ui->RecsListBox;
    // Lines are 13 pixels high; where the default font is taller, the list uses the largest
    // size of it that fits, so that no line is clipped.
    QFont fitted = RecsListBox->font();
    for (int pixels = QFontInfo(fitted).pixelSize();
         pixels > 1 && QFontMetrics(fitted).height() > LineHeight;) {
        fitted.setPixelSize(--pixels);
    }
    RecsListBox->setFont(fitted);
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
