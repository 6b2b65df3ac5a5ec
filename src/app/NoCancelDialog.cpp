#include "NoCancelDialog.h"

#include <QKeyEvent>

namespace qx::app {

void TNoCancelDialog::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qx::app
