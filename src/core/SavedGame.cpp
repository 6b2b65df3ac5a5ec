#include "SavedGame.h"

#include "Board.h"

#include <algorithm>
#include <limits>

namespace qx {

namespace {

void PutValue(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((bits >> shift) & 0xFFU));
    }
}

// w bytes at `at`, little-endian, zero-extended to 32 bits; a 4-byte value is two's
// complement.
std::int32_t GetValue(const std::uint8_t* at, std::size_t width) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < width; ++i) {
        bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

} // namespace

SavedGameHeader ReadSavedGameHeader(std::span<const std::uint8_t> bytes) {
    SavedGameHeader header;
    if (bytes.empty()) {
        header.Fault = SavedGameFault::Truncated;
        return header;
    }
    header.Width = bytes[0];
    if (header.Width < 1 || header.Width > SavedGameMaxWidth) {
        header.Fault = SavedGameFault::BadWidth;
        return header;
    }
    const std::size_t w = header.Width;
    if (bytes.size() < SavedGameHeaderLength(w)) {
        header.Fault = SavedGameFault::Truncated;
        return header;
    }
    header.Cols = GetValue(&bytes[1], w);
    header.Rows = GetValue(&bytes[1 + w], w);
    header.Moves = GetValue(&bytes[1 + 2 * w], w);
    if (header.Cols < 1 || header.Rows < 1) {
        header.Fault = SavedGameFault::BadDimensions;
        return header;
    }
    // Both dimensions are below 2^31, so their product cannot overflow 64 bits.
    header.CellCount =
        static_cast<std::uint64_t>(header.Cols) * static_cast<std::uint64_t>(header.Rows);
    if (header.CellCount >
        static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) / w) {
        header.Fault = SavedGameFault::TooLarge;
        return header;
    }
    header.Length = SavedGameHeaderLength(w) + header.CellCount * w;
    return header;
}

std::vector<std::uint8_t> EncodeSavedGame(const Board& board) {
    std::vector<std::uint8_t> out;
    const std::size_t cells =
        board.Cols() > 0 && board.Rows() > 0
            ? static_cast<std::size_t>(board.Cols()) * static_cast<std::size_t>(board.Rows())
            : 0;
    out.reserve(static_cast<std::size_t>(SavedGameHeaderLength(SavedGameWidth)) +
                cells * SavedGameWidth);
    out.push_back(SavedGameWidth);
    PutValue(out, board.Cols());
    PutValue(out, board.Rows());
    PutValue(out, board.Moves());
    for (int row = 0; row < board.Rows(); ++row) {
        for (int col = 0; col < board.Cols(); ++col) {
            PutValue(out, board.Cell(row, col));
        }
    }
    return out;
}

std::uint64_t SavedGameLength(std::span<const std::uint8_t> head) {
    const SavedGameHeader header = ReadSavedGameHeader(head);
    return header.Fault == SavedGameFault::None ? header.Length : 0;
}

SavedGameDecoding DecodeSavedGame(std::span<const std::uint8_t> bytes) {
    SavedGameDecoding result;
    const SavedGameHeader header = ReadSavedGameHeader(bytes);
    if (header.Fault != SavedGameFault::None) {
        result.Fault = header.Fault;
        return result;
    }
    if (bytes.size() < header.Length) {
        result.Fault = SavedGameFault::Truncated;
        return result;
    }
    const std::size_t w = header.Width;
    SavedGame& game = result.Game;
    game.Cols = header.Cols;
    game.Rows = header.Rows;
    game.Moves = header.Moves;
    game.Cells.reserve(static_cast<std::size_t>(header.CellCount));
    const std::uint8_t* at = bytes.data() + SavedGameHeaderLength(w);
    for (std::uint64_t i = 0; i < header.CellCount; ++i, at += w) {
        game.Cells.push_back(GetValue(at, w));
    }
    return result;
}

SavedGameApplying ApplySavedGame(Board& board, const SavedGame& game,
                                 const std::function<std::int64_t()>& nextSeed) {
    // Each dimension change lays out a fresh table, so for a moment the new value of one
    // dimension meets the old value of the other. Of the two orders the one with the smaller
    // table never exceeds the old board or the new one; the other could be vastly larger than
    // either (a long row loaded after a long column). Both end in the same game.
    const auto colsFirst = static_cast<std::int64_t>(game.Cols) * board.Rows();
    const auto rowsFirst = static_cast<std::int64_t>(board.Cols()) * game.Rows;
    if (colsFirst <= rowsFirst) {
        board.SetCols(game.Cols, nextSeed());
        board.SetRows(game.Rows, nextSeed());
    } else {
        board.SetRows(game.Rows, nextSeed());
        board.SetCols(game.Cols, nextSeed());
    }
    board.SetMoves(game.Moves);

    bool emptyFound = false;
    for (int row = 0; row < game.Rows; ++row) {
        for (int col = 0; col < game.Cols; ++col) {
            const int value = game.Cell(row, col);
            board.SetCell(row, col, value);
            if (value != 0) {
                continue;
            }
            if (emptyFound) {
                return SavedGameApplying::SecondEmptyCell;
            }
            board.SetEmptyX(col);
            board.SetEmptyY(row);
            emptyFound = true;
        }
    }
    return SavedGameApplying::Applied;
}

std::optional<std::vector<std::uint8_t>> ReadSavedGameBytes(const ByteSource& read,
                                                            std::uint64_t sizeHint) {
    std::vector<std::uint8_t> bytes;
    if (!AppendUpTo(read, bytes, SavedGameHeaderLength(SavedGameMaxWidth))) {
        return std::nullopt;
    }
    const std::uint64_t length = SavedGameLength(bytes);
    if (length > bytes.size()) {
        if (sizeHint != 0) {
            bytes.reserve(static_cast<std::size_t>(std::min(length, sizeHint)));
        }
        if (!AppendUpTo(read, bytes, length)) {
            return std::nullopt;
        }
    } else if (length != 0) {
        // A small game ends within the bytes read for the largest header.
        bytes.resize(static_cast<std::size_t>(length));
    }
    return bytes;
}

} // namespace qx
