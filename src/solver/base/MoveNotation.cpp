#include "base/MoveNotation.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace qx::solver {

namespace {

constexpr int TileDigits = 9;

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

std::optional<Direction> DirectionOf(char letter) {
    switch (letter) {
    case 'U':
    case 'u':
        return Direction::Up;
    case 'D':
    case 'd':
        return Direction::Down;
    case 'L':
    case 'l':
        return Direction::Left;
    case 'R':
    case 'r':
        return Direction::Right;
    default:
        return std::nullopt;
    }
}

// The columns and rows from the empty cell to the tile that slides into it in `direction`.
int ColumnsToTile(Direction direction) {
    return direction == Direction::Left ? 1 : direction == Direction::Right ? -1 : 0;
}
int RowsToTile(Direction direction) {
    return direction == Direction::Up ? 1 : direction == Direction::Down ? -1 : 0;
}

bool IsGoal(std::span<const std::int32_t> cells) {
    for (std::size_t cell = 0; cell + 1 < cells.size(); ++cell) {
        if (cells[cell] != static_cast<std::int32_t>(cell + 1)) {
            return false;
        }
    }
    return cells.back() == 0;
}

} // namespace

char LetterOf(Direction direction) {
    constexpr std::array<char, 4> Letters{'U', 'D', 'L', 'R'};
    return Letters[static_cast<std::size_t>(direction)];
}

ParsedMoves ParseMoves(std::span<const std::string_view> arguments) {
    ParsedMoves parsed;
    bool decided = false;
    const auto fail = [&](MoveTextFault fault, std::size_t argument, std::size_t at) {
        parsed.Fault = fault;
        parsed.Argument = argument;
        parsed.Column = at + 1;
        parsed.Moves = {};
        return parsed;
    };
    for (std::size_t argument = 0; argument < arguments.size(); ++argument) {
        const std::string_view text = arguments[argument];
        for (std::size_t at = 0; at < text.size();) {
            if (IsSeparator(text[at])) {
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < text.size() && !IsSeparator(text[end])) {
                ++end;
            }
            const std::string_view word = text.substr(at, end - at);
            const bool digits =
                std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
            const bool letters = std::all_of(word.begin(), word.end(),
                                             [](char c) { return DirectionOf(c).has_value(); });
            if (!digits && !letters) {
                // The first byte that is no move at all, else the first of the other kind than
                // the word's first.
                constexpr std::string_view Digits = "0123456789";
                std::size_t bad = word.find_first_not_of("0123456789UDLRudlr");
                const bool mixed = bad == std::string_view::npos;
                if (mixed) {
                    bad = Digits.find(word[0]) != std::string_view::npos
                              ? word.find_first_not_of(Digits)
                              : word.find_first_of(Digits);
                }
                return fail(mixed ? MoveTextFault::MixedNotations : MoveTextFault::NotAMove,
                            argument, at + bad);
            }
            const MoveNotation notation = digits ? MoveNotation::Tiles : MoveNotation::Directions;
            if (decided && notation != parsed.Moves.Notation) {
                return fail(MoveTextFault::MixedNotations, argument, at);
            }
            decided = true;
            parsed.Moves.Notation = notation;
            if (digits) {
                const std::string_view significant =
                    word.substr(std::min(word.find_first_not_of('0'), word.size()));
                if (significant.size() > TileDigits) {
                    return fail(MoveTextFault::NumberTooLarge, argument, at);
                }
                parsed.Moves.Tiles.push_back(
                    std::accumulate(significant.begin(), significant.end(), 0,
                                    [](int tile, char c) { return tile * 10 + (c - '0'); }));
            } else {
                for (const char c : word) {
                    parsed.Moves.Directions.push_back(*DirectionOf(c));
                }
            }
            at = end;
        }
    }
    return parsed;
}

ReplayedMoves ReplayMoves(int cols, int rows, std::span<const std::int32_t> cells,
                          const MoveList& moves) {
    if (cols < 1 || rows < 1 ||
        cells.size() != static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows) ||
        std::count(cells.begin(), cells.end(), 0) != 1) {
        throw std::invalid_argument("not a board with one empty cell");
    }
    ReplayedMoves replayed;
    replayed.Cells.assign(cells.begin(), cells.end());
    auto empty = static_cast<int>(std::find(cells.begin(), cells.end(), 0) - cells.begin());
    // The cell `colsAway` and `rowsAway` from the empty cell, if it is on the board.
    const auto cellAway = [&](int colsAway, int rowsAway) -> std::optional<std::size_t> {
        const int col = empty % cols + colsAway;
        const int row = empty / cols + rowsAway;
        if (col < 0 || row < 0 || col >= cols || row >= rows) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
               static_cast<std::size_t>(col);
    };
    // Moves the tile on `from` into the empty cell.
    const auto slide = [&](std::size_t from, Direction direction) {
        std::int32_t& tile = replayed.Cells[from];
        replayed.Tiles.push_back(tile);
        replayed.Directions.push_back(direction);
        replayed.Cells[static_cast<std::size_t>(empty)] = tile;
        tile = 0;
        empty = static_cast<int>(from);
        ++replayed.Made;
    };
    const std::size_t count =
        moves.Notation == MoveNotation::Tiles ? moves.Tiles.size() : moves.Directions.size();
    for (std::size_t move = 0; move < count; ++move) {
        std::optional<std::size_t> from;
        std::optional<Direction> way;
        if (moves.Notation == MoveNotation::Directions) {
            way = moves.Directions[move];
            from = cellAway(ColumnsToTile(*way), RowsToTile(*way));
        } else {
            for (const Direction direction :
                 {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
                const auto cell = cellAway(ColumnsToTile(direction), RowsToTile(direction));
                if (cell && moves.Tiles[move] != 0 && replayed.Cells[*cell] == moves.Tiles[move]) {
                    from = cell;
                    way = direction;
                    break;
                }
            }
        }
        if (!from) {
            return replayed;
        }
        slide(*from, *way);
    }
    replayed.Legal = true;
    replayed.ReachesGoal = IsGoal(replayed.Cells);
    return replayed;
}

std::vector<std::string> MoveWords(const MoveList& moves) {
    std::vector<std::string> words;
    if (moves.Notation == MoveNotation::Tiles) {
        std::transform(moves.Tiles.begin(), moves.Tiles.end(), std::back_inserter(words),
                       [](int tile) { return std::to_string(tile); });
    } else {
        std::transform(moves.Directions.begin(), moves.Directions.end(), std::back_inserter(words),
                       [](Direction direction) { return std::string(1, LetterOf(direction)); });
    }
    return words;
}

std::vector<std::string> WrapWords(std::span<const std::string> words, std::size_t width,
                                   std::string_view gap) {
    std::vector<std::string> lines;
    for (const std::string& word : words) {
        if (!lines.empty() &&
            (width == 0 || lines.back().size() + gap.size() + word.size() <= width)) {
            lines.back() += gap;
            lines.back() += word;
        } else {
            lines.push_back(word);
        }
    }
    return lines;
}

} // namespace qx::solver
