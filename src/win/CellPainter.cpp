#include "CellPainter.h"

#include <algorithm>
#include <string>

namespace qx::win {

namespace {

int CALLBACK NoteFaceFound(const LOGFONTW* /*font*/, const TEXTMETRICW* /*metrics*/, DWORD /*type*/,
                           LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool HasFace(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, &NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The first of TTileFont::Faces that the system has; none when it has none of them.
const wchar_t* TileFace() {
    const auto* const found =
        std::find_if(TTileFont::Faces.begin(), TTileFont::Faces.end(), HasFace);
    return found != TTileFont::Faces.end() ? *found : nullptr;
}

} // namespace

// The height is that of the characters, points times pixels per inch over 72 and rounded; the
// edges are smoothed in grey.
TTileFont::TTileFont(int dpi) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(TileFontPoints, dpi, 72);
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = ANTIALIASED_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    static const wchar_t* const face = TileFace();
    if (face != nullptr) {
        wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    }
    FHandle = CreateFontIndirectW(&font);
}

TTileFont::~TTileFont() {
    DeleteObject(FHandle);
}

void PaintCell(HDC canvas, int col, int row, int value, int cellSize, const TTileFont& font) {
    const int left = col * cellSize;
    const int top = row * cellSize;
    const int right = (col + 1) * cellSize;
    const int bottom = (row + 1) * cellSize;

    if (value == 0) {
        SetDCBrushColor(canvas, clPurple);
        const RECT cell{left, top, right, bottom};
        FillRect(canvas, &cell, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        return;
    }

    const int saved = SaveDC(canvas);
    SelectObject(canvas, GetStockObject(DC_PEN));
    SetDCPenColor(canvas, clBlack);
    SetROP2(canvas, R2_COPYPEN);
    SelectObject(canvas, GetStockObject(DC_BRUSH));
    SetDCBrushColor(canvas, clTeal);
    Rectangle(canvas, left, top, right, bottom);
    Rectangle(canvas, left + 1, top + 1, right - 1, bottom - 1);

    SelectObject(canvas, font.Handle());
    SetTextColor(canvas, clWhite);
    // The text cell is laid on the brush's colour, as a text output with a solid brush does.
    SetBkMode(canvas, OPAQUE);
    SetBkColor(canvas, clTeal);
    SetTextAlign(canvas, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const std::wstring text = std::to_wstring(value);
    const auto length = static_cast<int>(text.size());
    SIZE extent{};
    GetTextExtentPoint32W(canvas, text.c_str(), length, &extent);
    // Both divisions truncate toward zero: a number wider than the cell runs over its frame.
    const int x = left + (cellSize - extent.cx) / 2;
    const int y = top + (cellSize - extent.cy) / 2;
    TextOutW(canvas, x, y, text.c_str(), length);
    RestoreDC(canvas, saved);
}

void DrawCells(HDC canvas, const Board& board, int cellSize, const RECT& area,
               const TTileFont& font) {
    ForEachCellIn(board, cellSize, area, [&](int col, int row) {
        PaintCell(canvas, col, row, board.Cell(row, col), cellSize, font);
    });
}

} // namespace qx::win
