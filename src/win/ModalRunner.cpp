/*
 * Sends modal requests through one replaceable pointer: ShowMessage and ShowFailure look up the
 * current runner at each call, so an Install takes effect from the next one.
 */
#include "ModalRunner.h"

#include "NoCancelDialog.h"

namespace qx::win {

namespace {

class DefaultModalRunner final : public ModalRunner {
public:
    INT_PTR RunDialog(TNoCancelDialog& dialog, HWND owner) override {
        // RunModal rather than ShowModal, which would come back to the current runner and recurse
        // without end.
        return dialog.RunModal(owner);
    }
    int RunMessageBox(const std::wstring& text, const std::wstring& caption, UINT style) override {
        return MessageBoxW(nullptr, text.c_str(), caption.c_str(), style);
    }
    bool RunFileDialog(OPENFILENAMEW& settings, bool save) override {
        // A cancelled dialog and one that failed to open both give false.
        return (save ? GetSaveFileNameW(&settings) : GetOpenFileNameW(&settings)) != FALSE;
    }
};

DefaultModalRunner defaultRunner;
ModalRunner* currentRunner = &defaultRunner;

} // namespace

ModalRunner& ModalRunner::Current() {
    return *currentRunner;
}

void ModalRunner::Install(ModalRunner* runner) {
    // Keeps the pointer non-null, which lets Current dereference it without a check.
    currentRunner = runner != nullptr ? runner : &defaultRunner;
}

void ShowMessage(const std::wstring& text, const std::wstring& caption) {
    ModalRunner::Current().RunMessageBox(text, caption, MB_OK | MB_TASKMODAL);
}

void ShowFailure(const std::wstring& text, const std::wstring& caption) {
    ModalRunner::Current().RunMessageBox(text, caption, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

} // namespace qx::win
