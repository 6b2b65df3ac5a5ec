#pragma once

class QDialog;
class QString;

namespace qx::app {

// Every modal dialog and message box of the program is run through the current runner.
// The program uses the default one, which simply executes the dialog; tests install their
// own to answer dialogs without blocking.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;

    // Runs `dialog` modally and returns its result code.
    virtual int Exec(QDialog& dialog) = 0;

    static ModalRunner& Current();
    // Makes `runner` current; nullptr restores the default runner. The caller keeps
    // ownership and must restore the default before `runner` dies.
    static void Install(ModalRunner* runner);
};

// A parentless, application-modal message box with one OK button and no icon.
void ShowMessage(const QString& text, const QString& caption);

// The report of an unexpected failure: a message box with a stop icon and one OK button.
void ShowFailure(const QString& text, const QString& caption);

} // namespace qx::app
