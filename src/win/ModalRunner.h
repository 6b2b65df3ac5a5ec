#pragma once

#include <string>
#include <windows.h>
// The common dialogs, which need the declarations above.
#include <commdlg.h>

namespace qx::win {

class TNoCancelDialog;

// Every modal dialog, message box and file dialog of the program is run through the current
// runner. The program uses the default one, which runs them as Windows does; tests install
// their own to answer them without blocking.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;

    // Runs `dialog` modally over `owner` and returns its result (IDOK or IDCANCEL).
    virtual INT_PTR RunDialog(TNoCancelDialog& dialog, HWND owner) = 0;
    // A message box of `style` (MessageBoxW's); the button that closed it.
    virtual int RunMessageBox(const std::wstring& text, const std::wstring& caption,
                              UINT style) = 0;
    // The save (`save`) or open file dialog with `settings`; whether a file was confirmed, whose
    // name is then in settings.lpstrFile.
    virtual bool RunFileDialog(OPENFILENAMEW& settings, bool save) = 0;

    static ModalRunner& Current();
    // Makes `runner` current; nullptr restores the default runner. The caller keeps ownership
    // and must restore the default before `runner` dies.
    static void Install(ModalRunner* runner);
};

// A message box with one OK button, no icon and no owner window. It holds the whole program
// all the same (every window of the thread), so that no press on the board starts a move while
// the command that opened it is under way.
void ShowMessage(const std::wstring& text, const std::wstring& caption);

// The report of an unexpected failure: the same, with a stop icon.
void ShowFailure(const std::wstring& text, const std::wstring& caption);

} // namespace qx::win
