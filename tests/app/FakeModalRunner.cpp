#include "FakeModalRunner.h"

#include <QMessageBox>

int FakeModalRunner::Exec(QDialog& dialog) {
    Shown entry{QString::fromLatin1(dialog.metaObject()->className()), dialog.windowTitle(), {}, 0};
    if (const auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        entry.text = box->text();
        entry.icon = box->icon();
    }
    shown.push_back(entry);
    if (answers.empty()) {
        return QDialog::Accepted;
    }
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer(dialog);
}
