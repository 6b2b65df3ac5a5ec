#include "WindowFrontEnd.h"

#include "GetN.h"
#include "ModalRunner.h"
#include "RecDialog.h"
#include "Resources.h"
#include "WideText.h"

#include <algorithm>
#include <utility>

namespace qx::win {

std::wstring WithMenuBarAccelerator(const std::wstring& caption) {
    if (caption.find(L'&') != std::wstring::npos) {
        return caption;
    }
    for (std::size_t i = 0; i < caption.size(); ++i) {
        const wchar_t c = caption[i];
        if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z')) {
            return caption.substr(0, i) + L'&' + caption.substr(i);
        }
    }
    return caption;
}

WindowFrontEnd::WindowFrontEnd(HWND window, std::function<void()> repaint)
    : FWindow(window), FRepaint(std::move(repaint)) {}

void WindowFrontEnd::ShowMessage(std::string_view text, std::string_view caption) {
    win::ShowMessage(Widen(text), Widen(caption));
}

std::string WindowFrontEnd::AskName(std::string_view prompt) {
    TGetNameDlg dialog(Widen(prompt));
    dialog.ShowModal(FWindow);
    return Narrow(dialog.Name());
}

void WindowFrontEnd::ShowRecords(const std::vector<std::string>& lines) {
    std::vector<std::wstring> wideLines(lines.size());
    std::transform(lines.begin(), lines.end(), wideLines.begin(),
                   [](const std::string& line) { return Widen(line); });
    TRecordsDialog dialog(std::move(wideLines));
    dialog.ShowModal(FWindow);
}

std::optional<std::filesystem::path> WindowFrontEnd::ChooseGameFile(GameFileChoice choice) {
    TGameFileDialog& dialog = choice == GameFileChoice::Save ? SaveGameDialog : LoadGameDialog;
    return dialog.Choose(FWindow);
}

void WindowFrontEnd::Repaint() {
    FRepaint();
}

// Its accelerator does nothing: the counter is no command.
void WindowFrontEnd::ShowMoves(int moves) {
    const std::wstring caption = WithMenuBarAccelerator(std::to_wstring(moves));
    MENUITEMINFOW item{};
    item.cbSize = sizeof(MENUITEMINFOW);
    item.fMask = MIIM_STRING;
    item.dwTypeData = const_cast<wchar_t*>(caption.c_str());
    SetMenuItemInfoW(GetMenu(FWindow), ID_CounterMenuID, FALSE, &item);
    DrawMenuBar(FWindow);
}

} // namespace qx::win
