#pragma once

#include "NoCancelDialog.h"

#include <memory>

class QListWidget;
class QPushButton;

namespace Ui {
class TRecordsDialog;
}

namespace qx::app {

// Lists the records table, one line per result, best first. Only OK closes it.
class TRecordsDialog : public TNoCancelDialog {
    Q_OBJECT

public:
    explicit TRecordsDialog(QWidget* parent = nullptr);
    ~TRecordsDialog() override;

    QPushButton* OKBtn;
    QListWidget* RecsListBox;

private:
    std::unique_ptr<Ui::TRecordsDialog> ui;
};

} // namespace qx::app
