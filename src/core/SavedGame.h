#pragma once

#include "ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace qx {

class Board;

// A saved game: one byte w, then the columns, the rows, the move counter and every cell row
// by row, each value w bytes wide and little-endian. Narrower values are zero-extended, so
// only 4-byte values can be negative. There is no signature, version or checksum.
inline constexpr std::uint8_t SavedGameWidth = 4; // what the writer always uses
inline constexpr std::uint8_t SavedGameMaxWidth = 4;

// The bytes of the header of a saved game whose values are `width` bytes wide: the width byte,
// the columns, the rows and the move counter.
inline constexpr std::uint64_t SavedGameHeaderLength(std::uint64_t width) {
    return 1 + 3 * width;
}

// Why a file cannot be taken as a saved game.
enum class SavedGameFault {
    None,
    BadWidth,      // w is 0 or above 4
    BadDimensions, // fewer than one column or one row
    TooLarge,      // Rows x Cols x w does not fit a 32-bit signed integer
    Truncated,     // the file ends before its header or its last cell
};

struct SavedGame {
    int Cols = 0;
    int Rows = 0;
    int Moves = 0;
    std::vector<std::int32_t> Cells; // Rows x Cols values, row by row from the top-left cell

    int Cell(int row, int col) const {
        return Cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(Cols) +
                     static_cast<std::size_t>(col)];
    }
};

struct SavedGameDecoding {
    SavedGameFault Fault = SavedGameFault::None;
    SavedGame Game; // meaningful only when Fault is None
};

// What the header of a saved game says, as far as it could be read: the width (the first
// byte), then the dimensions and the move counter, and from them the number of cells and the
// bytes of the whole game, header included. `Fault` is Truncated when the header itself is
// cut short; the cells are not looked at.
struct SavedGameHeader {
    SavedGameFault Fault = SavedGameFault::None;
    std::size_t Width = 0;
    int Cols = 0;
    int Rows = 0;
    int Moves = 0;
    std::uint64_t CellCount = 0;
    std::uint64_t Length = 0;
};
SavedGameHeader ReadSavedGameHeader(std::span<const std::uint8_t> bytes);

// The file of `board` with w = 4: (Cols x Rows + 3) x 4 + 1 bytes.
std::vector<std::uint8_t> EncodeSavedGame(const Board& board);

// The number of bytes that the game whose file begins with `head` occupies, header included;
// bytes after them are not part of the game. Zero when `head` ends within the header or the
// header lies outside the model, so that a reader knows how much it may need at most.
std::uint64_t SavedGameLength(std::span<const std::uint8_t> head);

// Checks the whole file before it yields anything. The cells are allocated only once the
// file is known to hold every one of them.
SavedGameDecoding DecodeSavedGame(std::span<const std::uint8_t> bytes);

enum class SavedGameApplying {
    Applied,
    SecondEmptyCell, // the board holds the cells up to the second empty one
};

// Lays a decoded game onto `board` as a load does: both dimensions (each change starts a new
// game shuffled from the next of `nextSeed`), the move counter, then the cells row by row,
// the empty position following the first cell that holds 0. Without such a cell the empty
// position stays where the shuffle left it. A second cell holding 0 stops the laying there.
SavedGameApplying ApplySavedGame(Board& board, const SavedGame& game,
                                 const std::function<std::int64_t()>& nextSeed);

// The bytes of the saved game that `read` delivers: its header first (as many bytes as the
// largest header has), then no more bytes than that header announces. A forged header cannot
// make the reader hold more than the file has, nor a file that never ends more than the game;
// bytes after the game are not returned. A file that ends early gives what it has, and so does
// one whose header lies outside the model: the decoder says what is wrong with them. Nothing when
// reading fails. `sizeHint`, the size of the file when it is known (0 otherwise), only saves
// copying as the buffer grows.
std::optional<std::vector<std::uint8_t>> ReadSavedGameBytes(const ByteSource& read,
                                                            std::uint64_t sizeHint = 0);

} // namespace qx
