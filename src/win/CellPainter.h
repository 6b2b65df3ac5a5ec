#pragma once

#include "Board.h"

#include <algorithm>
#include <array>
#include <windows.h>

namespace qx::win {

inline constexpr COLORREF clPurple = RGB(128, 0, 128);  // the empty cell
inline constexpr COLORREF clTeal = RGB(0, 128, 128);    // the face of a tile
inline constexpr COLORREF clBlack = RGB(0, 0, 0);       // the frame of a tile
inline constexpr COLORREF clWhite = RGB(255, 255, 255); // the number on a tile

inline constexpr int TileFontPoints = 20;

// The font of the tile numbers: bold "Times New Roman" of 20 points for a screen of `dpi`
// pixels per inch, or a bold serif face standing in for it where the system lacks it.
class TTileFont {
public:
    explicit TTileFont(int dpi);
    ~TTileFont();
    TTileFont(const TTileFont&) = delete;
    TTileFont& operator=(const TTileFont&) = delete;

    HFONT Handle() const { return FHandle; }

    // The faces tried, in order; the last resort is the system's own serif face.
    static constexpr std::array<const wchar_t*, 3> Faces{L"Times New Roman", L"Liberation Serif",
                                                         L"Tinos"};

private:
    HFONT FHandle;
};

// Draws the cell at (row, col) holding `value` as a square of `cellSize` pixels: purple when
// empty, otherwise a teal tile in a two-pixel black frame with its number centred in `font`.
void PaintCell(HDC canvas, int col, int row, int value, int cellSize, const TTileFont& font);

// Calls `drawCell(col, row)` for every cell of `board` that meets `area`, row by row: a loaded
// board may be far larger than what can be seen of it.
template <typename DrawCellAt>
void ForEachCellIn(const Board& board, int cellSize, const RECT& area, DrawCellAt&& drawCell) {
    if (cellSize <= 0 || area.right <= area.left || area.bottom <= area.top) {
        return;
    }
    const int firstRow = std::max(0, static_cast<int>(area.top) / cellSize);
    const int lastRow = std::min(board.Rows() - 1, static_cast<int>(area.bottom - 1) / cellSize);
    const int firstCol = std::max(0, static_cast<int>(area.left) / cellSize);
    const int lastCol = std::min(board.Cols() - 1, static_cast<int>(area.right - 1) / cellSize);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstCol; col <= lastCol; ++col) {
            if (board.Contains(row, col)) {
                drawCell(col, row);
            }
        }
    }
}

// Draws every cell of `board` that meets `area`, row by row.
void DrawCells(HDC canvas, const Board& board, int cellSize, const RECT& area,
               const TTileFont& font);

} // namespace qx::win
