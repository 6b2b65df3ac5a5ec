#include "RecDialog.h"

#include "Dpi.h"

#include <array>
#include <utility>

namespace qx::win {

namespace {

constexpr std::array Layout{
    ControlPlace{IDC_RecsListBox, QX_RECORDS_RECSLISTBOX},
    ControlPlace{IDOK, QX_RECORDS_OKBTN},
};

} // namespace

TRecordsDialog::TRecordsDialog(std::vector<std::wstring> lines)
    : TNoCancelDialog(IDD_RecordsDialog, SIZE{QX_RECORDS_CLIENT}, Layout),
      FLines(std::move(lines)) {}

// Lines are added in their order: the list is not sorted.
void TRecordsDialog::OnInitDialog() {
    SendMessageW(RecsListBox(), LB_SETITEMHEIGHT, 0, Scaled(LineHeight, Dpi()));
    for (const std::wstring& line : FLines) {
        SendMessageW(RecsListBox(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
}

} // namespace qx::win
