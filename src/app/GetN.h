#pragma once

#include "NoCancelDialog.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TGetNameDlg;
}

namespace qx::app {

// The prompt for the name under which a result enters the records table. The edit box takes
// at most 50 characters, each one that the records file can store.
class TGetNameDlg : public TNoCancelDialog {
    Q_OBJECT

public:
    explicit TGetNameDlg(QWidget* parent = nullptr);
    ~TGetNameDlg() override;

    // Shows `text` above the edit box, in a smaller size of the font where the default one
    // would not fit the label's width.
    void SetPrompt(const QString& text);

    QPushButton* OKBtn;
    QLineEdit* UserName;
    QLabel* Promt;

private:
    std::unique_ptr<Ui::TGetNameDlg> ui;
};

} // namespace qx::app
