#pragma once

#include <QDialog>

namespace qx::app {

// A dialog without a cancel button: Escape has nothing to close, so it does nothing.
class TNoCancelDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace qx::app
