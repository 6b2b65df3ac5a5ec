#include "GetN.h"

#include "Cp1251.h"
#include "WideText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qx::win {

namespace {

constexpr std::array Layout{
    ControlPlace{IDOK, QX_GETN_OKBTN},
    ControlPlace{IDC_UserName, QX_GETN_USERNAME},
    ControlPlace{IDC_Promt, QX_GETN_PROMT},
};

// Whether the records file can store every character of `name` (no NUL either, which would end
// it). Each such character is a single UTF-16 unit.
bool Storable(const std::wstring& name) {
    return std::all_of(name.begin(), name.end(), [](wchar_t c) {
        return c != 0 && IsCp1251Representable(static_cast<char32_t>(c));
    });
}

} // namespace

TGetNameDlg::TGetNameDlg(std::wstring prompt)
    : TNoCancelDialog(IDD_GetNameDlg, SIZE{QX_GETN_CLIENT}, Layout), FPrompt(std::move(prompt)) {}

void TGetNameDlg::OnInitDialog() {
    SetWindowTextW(Promt(), FPrompt.c_str());
    SendMessageW(UserName(), EM_LIMITTEXT, MaxNameLength, 0);
    FStorable = WindowText(UserName());
}

// An edit that would put into the name a character the records file cannot store is taken
// back, as if it had not been made.
void TGetNameDlg::OnCommand(int id, int notification) {
    if (id != IDC_UserName || notification != EN_CHANGE) {
        return;
    }
    const std::wstring text = WindowText(UserName());
    if (Storable(text)) {
        FStorable = text;
        return;
    }
    DWORD caret = 0;
    SendMessageW(UserName(), EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    const std::size_t added = text.size() - std::min(text.size(), FStorable.size());
    SetWindowTextW(UserName(), FStorable.c_str());
    const auto back =
        static_cast<WPARAM>(caret - std::min<DWORD>(caret, static_cast<DWORD>(added)));
    SendMessageW(UserName(), EM_SETSEL, back, static_cast<LPARAM>(back));
}

void TGetNameDlg::OnClosing() {
    FName = WindowText(UserName());
}

} // namespace qx::win
