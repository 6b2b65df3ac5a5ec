#pragma once

#include "NoCancelDialog.h"
#include "Resources.h"

namespace qx::win {

// The rules of the game, a picture of the goal position and the contact lines.
class THelpDialog : public TNoCancelDialog {
public:
    THelpDialog();

    HWND Memo1() const { return Item(IDC_Memo1); }
    HWND Memo2() const { return Item(IDC_Memo2); }
    HWND Memo3() const { return Item(IDC_Memo3); }
    HWND Image1() const { return Item(IDC_Image1); }

private:
    void OnInitDialog() override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
};

} // namespace qx::win
