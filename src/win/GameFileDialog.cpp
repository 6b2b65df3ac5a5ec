#include "GameFileDialog.h"

#include "GameTexts.h"
#include "ModalRunner.h"
#include "WideText.h"

#include <vector>

namespace qx::win {

namespace {

// The longest name Windows' wide calls take.
constexpr DWORD MostNameCharacters = 32768;

} // namespace

TGameFileDialog::TGameFileDialog(Purpose purpose)
    : FPurpose(purpose),
      FTitle(Widen(purpose == Purpose::Save ? texts::SaveGameTitle : texts::LoadGameTitle)),
      FDefaultExtension(Widen(texts::GameFileExtension)) {
    // Pairs of a name and its pattern, each ended by a NUL, and one more NUL after the last.
    for (const std::wstring& part :
         {Widen(texts::GameFilesFilterName), Widen(texts::GameFilesPattern),
          Widen(texts::AllFilesFilterName), std::wstring(L"*.*")}) {
        FFilter += part;
        FFilter += L'\0';
    }
    FSettings.lStructSize = sizeof(OPENFILENAMEW);
    FSettings.lpstrFilter = FFilter.c_str();
    FSettings.nFilterIndex = 1;
    FSettings.lpstrInitialDir = L".";
    FSettings.lpstrTitle = FTitle.c_str();
    FSettings.lpstrDefExt = FDefaultExtension.c_str();
    FSettings.Flags = purpose == Purpose::Save
                          ? OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN |
                                OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR
                          : OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING |
                                OFN_EXPLORER | OFN_NOCHANGEDIR;
}

std::optional<std::filesystem::path> TGameFileDialog::Choose(HWND owner) {
    std::vector<wchar_t> name(MostNameCharacters, L'\0');
    FSettings.hwndOwner = owner;
    FSettings.lpstrFile = name.data();
    FSettings.nMaxFile = MostNameCharacters;
    // The open dialog may move the current folder to the chosen file's whatever its flags say.
    std::vector<wchar_t> folder(MostNameCharacters, L'\0');
    const bool folderKnown = GetCurrentDirectoryW(MostNameCharacters, folder.data()) != 0;
    std::optional<std::filesystem::path> chosen;
    while (ModalRunner::Current().RunFileDialog(FSettings, FPurpose == Purpose::Save) &&
           name[0] != L'\0') {
        chosen = std::filesystem::path(name.data());
        // Windows' own dialog refuses a read-only file itself; not every one that stands in
        // for it does (Wine's does not), and the dialog then opens again with the name.
        const DWORD attributes = GetFileAttributesW(name.data());
        if (FPurpose == Purpose::Load || attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
            break;
        }
        ShowMessage(Widen(texts::CannotWriteChosenFile(Narrow(chosen->filename().wstring()))),
                    FTitle);
        chosen.reset();
    }
    if (folderKnown) {
        SetCurrentDirectoryW(folder.data());
    }
    FSettings.lpstrFile = nullptr;
    FSettings.nMaxFile = 0;
    return chosen;
}

} // namespace qx::win
