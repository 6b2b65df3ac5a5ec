#pragma once

#include "GameFileDialog.h"
#include "GameFrontEnd.h"

#include <functional>
#include <windows.h>

namespace qx::win {

// `caption` with the accelerator that the menu bar gives an item whose caption names none: its
// first digit or Latin letter.
std::wstring WithMenuBarAccelerator(const std::wstring& caption);

// The main window's side of the game session: each request of the session as a dialog, a
// message box or a repaint of the main window. Every dialog runs through the current
// ModalRunner.
class WindowFrontEnd final : public GameFrontEnd {
public:
    // `window` owns the dialogs and shows the board; `repaint` repaints it at once.
    WindowFrontEnd(HWND window, std::function<void()> repaint);

    void ShowMessage(std::string_view text, std::string_view caption) override;
    std::string AskName(std::string_view prompt) override;
    void ShowRecords(const std::vector<std::string>& lines) override;
    std::optional<std::filesystem::path> ChooseGameFile(GameFileChoice choice) override;
    void Repaint() override;
    void ShowMoves(int moves) override;

private:
    HWND FWindow;
    std::function<void()> FRepaint;
    // Kept for the whole run, as the window's components are.
    TGameFileDialog SaveGameDialog{TGameFileDialog::Purpose::Save};
    TGameFileDialog LoadGameDialog{TGameFileDialog::Purpose::Load};
};

} // namespace qx::win
