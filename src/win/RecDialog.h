#pragma once

#include "NoCancelDialog.h"
#include "Resources.h"

#include <string>
#include <vector>

namespace qx::win {

// The records table, one line a result, best first. It has no close box: OK closes it.
class TRecordsDialog : public TNoCancelDialog {
public:
    // Lines are 13 pixels high at 96 pixels per inch, so that ten fit the list without scrolling.
    static constexpr int LineHeight = 13;

    explicit TRecordsDialog(std::vector<std::wstring> lines);

    HWND RecsListBox() const { return Item(IDC_RecsListBox); }

private:
    void OnInitDialog() override;

    std::vector<std::wstring> FLines;
};

} // namespace qx::win
