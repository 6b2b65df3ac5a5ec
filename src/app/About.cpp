#include "About.h"

#include "FormFont.h"
#include "ProductInfo.h"
#include "ui_About.h"

#include <QKeyEvent>

namespace qx::app {

TAboutBox::TAboutBox(QWidget* parent)
    : TNoCancelDialog(parent), ui(std::make_unique<Ui::TAboutBox>()) {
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

} // namespace qx::app
