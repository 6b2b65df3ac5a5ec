#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <windows.h>
// The common dialogs, which need the declarations above.
#include <commdlg.h>

namespace qx::win {

// The file dialog of the Save or the Load command: saved games listed first, then every file,
// ".qx" added to a name typed without an extension, opening in the current folder the first
// time and in the folder last used after that. Save asks before it replaces a file and refuses a
// read-only one or one in a write-protected folder; Load takes only an existing file.
class TGameFileDialog {
public:
    enum class Purpose { Save, Load };

    explicit TGameFileDialog(Purpose purpose);

    // The confirmed file, or nothing when the dialog was cancelled. It runs over `owner`,
    // through the current ModalRunner, and leaves the current folder as it was, so that the
    // records file stays the one of the folder the game runs in.
    std::optional<std::filesystem::path> Choose(HWND owner);

private:
    Purpose FPurpose;
    std::wstring FTitle;
    std::wstring FFilter;
    std::wstring FDefaultExtension;
    OPENFILENAMEW FSettings{};
};

} // namespace qx::win
