#include "About.h"

#include "FormFont.h"
#include "ProductInfo.h"
#include "ui_About.h"

#include <QKeyEvent>

namespace qx::app {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutBox>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(FormFont());
    ui->Version->setText(QStringLiteral("Версия ") + QString::fromUtf8(product::Version));
    ui->Copyright->setText(QString::fromUtf8(product::Copyright));
    ui->Comments->setText(QString::fromUtf8(product::DistributionNote));
    ui->OKButton->setFocus();
}

TAboutBox::~TAboutBox() = default;

// There is no cancel button, so Escape closes nothing.
void TAboutBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qx::app
