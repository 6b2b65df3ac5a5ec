#include "ModalRunner.h"

#include <QDialog>
#include <QMessageBox>

namespace qx::app {

namespace {

class DefaultModalRunner final : public ModalRunner {
public:
    int Exec(QDialog& dialog) override { return dialog.exec(); }
};

DefaultModalRunner defaultRunner;
ModalRunner* currentRunner = &defaultRunner;

void ShowBox(QMessageBox::Icon icon, const QString& text, const QString& caption) {
    // No owner window, but the box still holds the whole application: a click on the board
    // must not start a move while the command that opened the box is under way.
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    ModalRunner::Current().Exec(box);
}

} // namespace

ModalRunner& ModalRunner::Current() {
    return *currentRunner;
}

void ModalRunner::Install(ModalRunner* runner) {
    currentRunner = runner != nullptr ? runner : &defaultRunner;
}

void ShowMessage(const QString& text, const QString& caption) {
    ShowBox(QMessageBox::NoIcon, text, caption);
}

void ShowFailure(const QString& text, const QString& caption) {
    ShowBox(QMessageBox::Critical, text, caption);
}

} // namespace qx::app
