#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QPainter;

namespace qx {
class Board;
}

namespace qx::app {

inline constexpr QColor clPurple{128, 0, 128};  // the empty cell
inline constexpr QColor clTeal{0, 128, 128};    // the face of a tile
inline constexpr QColor clBlack{0, 0, 0};       // the frame of a tile
inline constexpr QColor clWhite{255, 255, 255}; // the number on a tile

inline constexpr int TileFontPoints = 20;

// Bold "Times New Roman" (or a bold serif standing in for it) of 20 points, converted to
// pixels for a device of `dpi` pixels per inch.
QFont TileFont(int dpi);

// Draws the cell at (row, col) holding `value` as a square of `cellSize` pixels: purple
// when empty, otherwise a teal tile in a two-pixel black frame with its number centred.
void DrawCell(QPainter& canvas, int col, int row, int value, int cellSize);

// Draws every cell of `board` that meets `area` (in device pixels), row by row.
void DrawCells(QPainter& canvas, const Board& board, int cellSize, const QRect& area);

} // namespace qx::app
