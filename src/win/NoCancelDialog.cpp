#include "NoCancelDialog.h"

#include "Dpi.h"
#include "ModalRunner.h"
#include "QxApplication.h"

#include <exception>

namespace qx::win {

TNoCancelDialog::TNoCancelDialog(int templateId, SIZE client, std::span<const ControlPlace> layout)
    : FTemplateId(templateId), FClient(client), FLayout(layout) {}

TNoCancelDialog::~TNoCancelDialog() {
    if (FFont != nullptr) {
        DeleteObject(FFont);
    }
}

INT_PTR TNoCancelDialog::ShowModal(HWND owner) {
    return ModalRunner::Current().RunDialog(*this, owner);
}

INT_PTR TNoCancelDialog::RunModal(HWND owner) {
    FModal = true;
    const INT_PTR result =
        DialogBoxParamW(QxApplication::Instance(), MAKEINTRESOURCEW(FTemplateId), owner,
                        &TNoCancelDialog::Procedure, reinterpret_cast<LPARAM>(this));
    FHandle = nullptr;
    return result;
}

HWND TNoCancelDialog::OpenModeless(HWND owner) {
    FModal = false;
    return CreateDialogParamW(QxApplication::Instance(), MAKEINTRESOURCEW(FTemplateId), owner,
                              &TNoCancelDialog::Procedure, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK TNoCancelDialog::Procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<TNoCancelDialog*>(lParam)->FHandle = window;
    }
    auto* dialog = reinterpret_cast<TNoCancelDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    if (dialog == nullptr) {
        return FALSE;
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        dialog->FHandle = nullptr;
        return FALSE;
    }
    try {
        return dialog->Dispatch(message, wParam, lParam);
    } catch (const std::exception& failure) {
        QxApplication::ShowException(failure.what());
        return TRUE;
    }
}

INT_PTR TNoCancelDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        UseCyrillicFont();
        LayOut();
        OnInitDialog();
        SetFocus(Item(IDOK));
        return FALSE; // the focus is set
    case WM_DPICHANGED:
        LayOut();
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            Close(IDOK);
        } else if (LOWORD(wParam) != IDCANCEL) { // Escape: no cancel button
            OnCommand(LOWORD(wParam), HIWORD(wParam));
        }
        return TRUE;
    case WM_SYSCOMMAND:
        // The close box and Alt+F4.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            Close(IDCANCEL);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        // Escape in a memo asks its dialog to close this way: there is no cancel to obey.
        return TRUE;
    case WM_DRAWITEM:
        return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

// The template asks for its font in the Cyrillic character set, so that a system whose face of
// that name has no Cyrillic letters takes one that has them; not every dialog manager passes the
// request on (Wine's does not), so the dialog and its controls are given that font here where
// it did not.
void TNoCancelDialog::UseCyrillicFont() {
    auto* const current = reinterpret_cast<HFONT>(SendMessageW(FHandle, WM_GETFONT, 0, 0));
    LOGFONTW font{};
    if (current == nullptr || GetObjectW(current, sizeof font, &font) == 0 ||
        font.lfCharSet == RUSSIAN_CHARSET) {
        return;
    }
    font.lfCharSet = RUSSIAN_CHARSET;
    FFont = CreateFontIndirectW(&font);
    if (FFont == nullptr) {
        return;
    }
    SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
    for (HWND control = GetWindow(FHandle, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
    }
}

// The client area and every control take their layout's pixels at the screen's resolution,
// and the dialog stands in the middle of the screen.
void TNoCancelDialog::LayOut() {
    FDpi = WindowDpi(FHandle);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_EXSTYLE));
    const SIZE outer = OuterSize(SIZE{Scaled(FClient.cx, FDpi), Scaled(FClient.cy, FDpi)}, style,
                                 extendedStyle, false, FDpi);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2;
    SetWindowPos(FHandle, nullptr, left, top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    for (const ControlPlace& place : FLayout) {
        SetWindowPos(Item(place.Id), nullptr, Scaled(place.Left, FDpi), Scaled(place.Top, FDpi),
                     Scaled(place.Width, FDpi), Scaled(place.Height, FDpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TNoCancelDialog::Close(INT_PTR result) {
    OnClosing();
    if (FModal) {
        EndDialog(FHandle, result);
    } else {
        DestroyWindow(FHandle);
    }
}

} // namespace qx::win
