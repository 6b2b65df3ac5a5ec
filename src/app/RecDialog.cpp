#include "RecDialog.h"

#include "FormFont.h"
#include "ui_RecDialog.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>

namespace qx::app {

namespace {

constexpr int LineHeight = 13;

} // namespace

TRecordsDialog::TRecordsDialog(QWidget* parent)
    : TNoCancelDialog(parent), ui(std::make_unique<Ui::TRecordsDialog>()) {
    ui->setupUi(this);
    setFont(FormFont());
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

} // namespace qx::app
