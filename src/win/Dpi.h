#pragma once

#include <windows.h>

// The screen's resolution: the layouts give pixels at 96 pixels per inch, the resolution they
// were made for, and each window takes them in the pixels of the screen it stands on.
namespace qx::win {

inline constexpr int DesignDpi = 96;

// The pixels per inch of the screen that `window` stands on (of the whole system where Windows
// knows no resolution per screen); `window` may be null for the primary screen's.
int WindowDpi(HWND window);

// `designPixels` at `dpi`, rounded to the nearest pixel.
inline int Scaled(int designPixels, int dpi) {
    return MulDiv(designPixels, dpi, DesignDpi);
}

// The outer size of a window of `style` whose client area is `client`, at `dpi`.
SIZE OuterSize(SIZE client, DWORD style, DWORD extendedStyle, bool hasMenu, int dpi);

} // namespace qx::win
