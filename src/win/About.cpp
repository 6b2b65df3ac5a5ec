#include "About.h"

#include "Dpi.h"
#include "GameTexts.h"
#include "ProductInfo.h"
#include "QxApplication.h"
#include "WideText.h"

#include <algorithm>
#include <array>
#include <string>

namespace qx::win {

namespace {

constexpr std::array Layout{
    ControlPlace{IDC_Panel1, QX_ABOUT_PANEL1},
    ControlPlace{IDC_ProgramIcon, QX_ABOUT_PROGRAMICON},
    ControlPlace{IDC_ProductName, QX_ABOUT_PRODUCTNAME},
    ControlPlace{IDC_Version, QX_ABOUT_VERSION},
    ControlPlace{IDC_Copyright, QX_ABOUT_COPYRIGHT},
    ControlPlace{IDC_Comments, QX_ABOUT_COMMENTS},
    ControlPlace{IDOK, QX_ABOUT_OKBUTTON},
};

// A one-line label as wide as its text, as a label that sizes itself to it is.
void FitToText(HWND label) {
    const std::wstring text = WindowText(label);
    const HDC canvas = GetDC(label);
    auto* const font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    const HGDIOBJ former = SelectObject(canvas, font);
    SIZE extent{};
    GetTextExtentPoint32W(canvas, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(canvas, former);
    ReleaseDC(label, canvas);
    RECT place{};
    GetWindowRect(label, &place);
    SetWindowPos(label, nullptr, 0, 0, extent.cx, place.bottom - place.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

TAboutBox::TAboutBox() : TNoCancelDialog(IDD_AboutBox, SIZE{QX_ABOUT_CLIENT}, Layout) {}

void TAboutBox::OnInitDialog() {
    SetWindowTextW(Version(), (Widen(texts::VersionPrefix) + Widen(product::Version)).c_str());
    SetWindowTextW(Copyright(), Widen(product::Copyright).c_str());
    SetWindowTextW(Comments(), Widen(product::DistributionNote).c_str());
    for (const HWND label : {ProductName(), Version(), Copyright()}) {
        FitToText(label);
    }
}

// The product picture, stretched to the control (at the design resolution it has the
// control's size).
bool TAboutBox::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID != IDC_ProgramIcon) {
        return false;
    }
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    auto* const picture = static_cast<HICON>(LoadImageW(
        QxApplication::Instance(), QX_PRODUCT_PICTURE, IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
    if (picture != nullptr) {
        DrawIconEx(item.hDC, item.rcItem.left, item.rcItem.top, picture, width, height, 0, nullptr,
                   DI_NORMAL);
        DestroyIcon(picture);
    }
    return true;
}

} // namespace qx::win
