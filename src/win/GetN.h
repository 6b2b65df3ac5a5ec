#pragma once

#include "NoCancelDialog.h"
#include "Resources.h"

#include <string>

namespace qx::win {

// The prompt for the name under which a result enters the records table: `prompt` above an edit
// box that starts with «Аноним» and takes at most 50 characters, each one that the records file
// can store.
class TGetNameDlg : public TNoCancelDialog {
public:
    static constexpr int MaxNameLength = 50;

    explicit TGetNameDlg(std::wstring prompt);

    HWND OKBtn() const { return Item(IDOK); }
    HWND UserName() const { return Item(IDC_UserName); }
    HWND Promt() const { return Item(IDC_Promt); }

    // The text of the edit box as the dialog closed, however it was closed.
    const std::wstring& Name() const { return FName; }

private:
    void OnInitDialog() override;
    void OnCommand(int id, int notification) override;
    void OnClosing() override;

    std::wstring FPrompt;
    // The last text of the edit box that the records file can store.
    std::wstring FStorable;
    std::wstring FName;
};

} // namespace qx::win
