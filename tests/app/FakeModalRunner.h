#pragma once

#include "ModalRunner.h"

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

// Stands in for the user at every modal dialog while it is installed: it notes what was
// shown and answers with the queued answers in order, then by accepting.
class FakeModalRunner final : public qx::app::ModalRunner {
public:
    struct Shown {
        QString className; // e.g. "QMessageBox", "qx::app::TRecordsDialog"
        QString title;
        QString text; // the message of a message box
        int icon = 0; // QMessageBox::Icon of a message box
    };
    using Answer = std::function<int(QDialog&)>;

    FakeModalRunner() { Install(this); }
    ~FakeModalRunner() override { Install(nullptr); }
    FakeModalRunner(const FakeModalRunner&) = delete;
    FakeModalRunner& operator=(const FakeModalRunner&) = delete;

    void Enqueue(Answer answer) { answers.push_back(std::move(answer)); }
    int Exec(QDialog& dialog) override;

    std::vector<Shown> shown;

private:
    std::deque<Answer> answers;
};
