#pragma once

#include "NoCancelDialog.h"

#include <memory>

namespace Ui {
class THelpDialog;
}

namespace qx::app {

// The rules of the game, a picture of the goal position and the contact lines.
class THelpDialog : public TNoCancelDialog {
    Q_OBJECT

public:
    explicit THelpDialog(QWidget* parent = nullptr);
    ~THelpDialog() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::THelpDialog> ui;
};

} // namespace qx::app
