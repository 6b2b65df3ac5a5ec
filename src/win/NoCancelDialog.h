#pragma once

#include <span>
#include <windows.h>

namespace qx::win {

// The place of a control in a dialog's layout, in pixels at 96 pixels per inch.
struct ControlPlace {
    int Id;
    int Left;
    int Top;
    int Width;
    int Height;
};

// A dialog of the program, made from its template: it opens centred on the screen with the
// focus on its OK button, laid out in the pixels of its layout whatever the font's dialog units
// come to, and it has no cancel button, so Escape does not close it (its close box does, where
// it has one). Every handler's failure is reported, and the dialog goes on.
class TNoCancelDialog {
public:
    virtual ~TNoCancelDialog();
    TNoCancelDialog(const TNoCancelDialog&) = delete;
    TNoCancelDialog& operator=(const TNoCancelDialog&) = delete;

    // Shows the dialog modally over `owner`, through the current ModalRunner; its result.
    INT_PTR ShowModal(HWND owner);

    // What the runners use: the dialog as Windows runs it modally, and the dialog opened with no
    // loop of its own, for a stand-in user to answer, until it closes (or is destroyed).
    INT_PTR RunModal(HWND owner);
    HWND OpenModeless(HWND owner);

    // The dialog's window and its controls, while it is open.
    HWND Handle() const { return FHandle; }
    HWND Item(int id) const { return GetDlgItem(FHandle, id); }

protected:
    TNoCancelDialog(int templateId, SIZE client, std::span<const ControlPlace> layout);

    virtual void OnInitDialog() {}
    virtual void OnCommand(int /*id*/, int /*notification*/) {}
    // Runs as the dialog closes, by its OK button or its close box.
    virtual void OnClosing() {}
    // Paints an owner-drawn control; false for one it does not paint.
    virtual bool OnDrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }

    // The screen's resolution when the dialog opened.
    int Dpi() const { return FDpi; }

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void UseCyrillicFont();
    void LayOut();
    void Close(INT_PTR result);

    int FTemplateId;
    SIZE FClient;
    std::span<const ControlPlace> FLayout;
    HWND FHandle = nullptr;
    bool FModal = false;
    int FDpi = 96;
    HFONT FFont = nullptr; // made by UseCyrillicFont, when it had to
};

} // namespace qx::win
