#pragma once

#include "NoCancelDialog.h"
#include "Resources.h"

namespace qx::win {

// The product's picture, name, version, rights-holder line and distribution note.
class TAboutBox : public TNoCancelDialog {
public:
    TAboutBox();

    HWND ProgramIcon() const { return Item(IDC_ProgramIcon); }
    HWND ProductName() const { return Item(IDC_ProductName); }
    HWND Version() const { return Item(IDC_Version); }
    HWND Copyright() const { return Item(IDC_Copyright); }
    HWND Comments() const { return Item(IDC_Comments); }

private:
    void OnInitDialog() override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
};

} // namespace qx::win
