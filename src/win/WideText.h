#pragma once

#include <string>
#include <string_view>
#include <windows.h>

// Texts between the game's UTF-8 and the UTF-16 of Windows' wide calls.
namespace qx::win {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The text of `window` (a control's, a caption).
std::wstring WindowText(HWND window);

// What Windows says of the error `code`, in the system's language (UTF-8).
std::string SystemMessage(DWORD code);

} // namespace qx::win
