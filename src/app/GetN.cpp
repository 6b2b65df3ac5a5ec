#include "GetN.h"

#include "Cp1251.h"
#include "FormFont.h"
#include "ui_GetN.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QValidator>
#include <algorithm>

namespace qx::app {

namespace {

// Refuses any edit that would put into the name a character the records file cannot store
// (or a NUL, which would end the name there).
class NameValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& /*pos*/) const override {
        const QList<uint> characters = input.toUcs4();
        const bool storable = std::all_of(characters.begin(), characters.end(), [](uint c) {
            return c != 0 && IsCp1251Representable(c);
        });
        return storable ? Acceptable : Invalid;
    }
};

} // namespace

TGetNameDlg::TGetNameDlg(QWidget* parent)
    : TNoCancelDialog(parent), ui(std::make_unique<Ui::TGetNameDlg>()) {
    ui->setupUi(this);
    setFont(FormFont());
    OKBtn = ui->OKBtn;
    UserName = ui->UserName;
    Promt = ui->Promt;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    UserName->setValidator(new NameValidator(UserName));
    OKBtn->setFocus();
}

TGetNameDlg::~TGetNameDlg() = default;

void TGetNameDlg::SetPrompt(const QString& text) {
    QFont fitted = Promt->font();
    for (int pixels = QFontInfo(fitted).pixelSize();
         pixels > 1 && QFontMetrics(fitted).horizontalAdvance(text) > Promt->width();) {
        fitted.setPixelSize(--pixels);
    }
    Promt->setFont(fitted);
    Promt->setText(text);
}

} // namespace qx::app
