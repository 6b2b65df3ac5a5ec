#include "base/PositionText.h"

#include "base/BoardSizes.h"

#include <algorithm>
#include <stdexcept>

namespace qx::solver {

namespace {

constexpr std::int64_t LargestCell = MaxGridCells - 1;
constexpr int LabelDigits = 9;
constexpr int MostLabels = 2;
// The most numbers one row may hold while it may still be a whole board on one line.
constexpr std::size_t MostOnOneRow = MaxGridCells + MostLabels;

// A number, or ".", with where it stands.
struct Word {
    std::int64_t Value = 0; // 0 for "."
    bool Dot = false;
    bool Negative = false;
    int Digits = 0;
    int Line = 0;
    int Column = 0;
};

struct Row {
    std::vector<Word> Words;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
bool EndsWord(char c) {
    return IsBlank(c) || c == ',' || c == '/' || c == '#' || c == '\n';
}

// Reads the rows of one position from a span of text whose first byte is on line `line`,
// column 1: all of a text, or one line of it.
class PositionReader {
public:
    PositionReader(std::string_view text, int line) : FText(text), FLine(line) {}

    TypedPosition Read() {
        if (!ReadRows()) {
            return FResult;
        }
        if (FRows.empty()) {
            return Fail(PositionTextFault::Empty, 0, 0);
        }
        const Word& first = FRows.front().Words.front();
        FResult.Line = first.Line;
        FResult.Column = first.Column;
        if (FRows.size() == 1 && !FSawSlash) {
            return FromOneLine();
        }
        const std::size_t cols = FRows.front().Words.size();
        if (!FitsRow(FRows.front())) {
            return FResult;
        }
        const auto ragged = std::find_if(FRows.begin(), FRows.end(), [cols](const Row& row) {
            return row.Words.size() != cols;
        });
        if (ragged != FRows.end()) {
            const Word& start = ragged->Words.front();
            FResult.Expected = static_cast<int>(cols);
            FResult.Found = static_cast<int>(ragged->Words.size());
            return Fail(PositionTextFault::RaggedRows, start.Line, start.Column);
        }
        return Done(static_cast<int>(cols), static_cast<int>(FRows.size()), 0);
    }

private:
    TypedPosition Fail(PositionTextFault fault, int line, int column) {
        FResult.Fault = fault;
        FResult.Line = line;
        FResult.Column = column;
        FResult.Cells.clear();
        FResult.Labels.clear();
        return FResult;
    }

    // A position of one row with no "/": a square board, maybe after one or two labels.
    TypedPosition FromOneLine() {
        const std::vector<Word>& words = FRows.front().Words;
        const auto count = static_cast<int>(words.size());
        int side = 1;
        while ((side + 1) * (side + 1) <= count) {
            ++side;
        }
        const int labels = count - side * side; // side is at most MaxGridSide (see Admits)
        if (labels > MostLabels || (labels > 0 && side < 2)) {
            FResult.Found = count;
            return Fail(PositionTextFault::NotSquare, words.front().Line, words.front().Column);
        }
        return Done(side, side, labels);
    }

    // The position of `cols` x `rows` cells after `labels` labels, once every number is in range.
    TypedPosition Done(int cols, int rows, int labels) {
        int skipped = 0;
        for (const Row& row : FRows) {
            for (const Word& word : row.Words) {
                const bool label = skipped++ < labels;
                if (word.Negative) {
                    return Fail(PositionTextFault::NegativeNumber, word.Line, word.Column);
                }
                if (label && word.Dot) {
                    return Fail(PositionTextFault::NotANumber, word.Line, word.Column);
                }
                if (label ? word.Digits > LabelDigits
                          : word.Digits > LabelDigits || word.Value > LargestCell) {
                    return Fail(PositionTextFault::NumberTooLarge, word.Line, word.Column);
                }
                if (label) {
                    FResult.Labels.push_back(word.Value);
                } else {
                    FResult.Cells.push_back(static_cast<std::int32_t>(word.Value));
                }
            }
        }
        FResult.Cols = cols;
        FResult.Rows = rows;
        return FResult;
    }

    // The rows, up to the first fault (false, with FResult filled in).
    bool ReadRows() {
        std::size_t at = 0;
        int column = 1;
        bool comma = false; // a comma waits for the number after it
        int commaLine = 0;
        int commaColumn = 0;
        Row row;
        const auto endRow = [&]() -> bool {
            if (comma) {
                Fail(PositionTextFault::MissingNumber, commaLine, commaColumn);
                return false;
            }
            if (!row.Words.empty()) {
                FRows.push_back(std::move(row));
                row = Row{};
            }
            return true;
        };
        while (at < FText.size()) {
            const char c = FText[at];
            if (c == '\n') {
                if (!endRow()) {
                    return false;
                }
                ++FLine;
                column = 1;
                ++at;
            } else if (c == '#') {
                while (at < FText.size() && FText[at] != '\n') {
                    ++at;
                    ++column;
                }
            } else if (IsBlank(c)) {
                ++at;
                ++column;
            } else if (c == ',') {
                if (row.Words.empty() || comma) {
                    Fail(PositionTextFault::MissingNumber, FLine, column);
                    return false;
                }
                comma = true;
                commaLine = FLine;
                commaColumn = column;
                ++at;
                ++column;
            } else if (c == '/') {
                if (row.Words.empty()) {
                    Fail(PositionTextFault::EmptyRow, FLine, column);
                    return false;
                }
                if (FRows.empty() && !FSawSlash && !FitsRow(row)) {
                    return false;
                }
                FSawSlash = true;
                if (!endRow()) {
                    return false;
                }
                ++at;
                ++column;
            } else {
                std::size_t end = at;
                while (end < FText.size() && !EndsWord(FText[end])) {
                    ++end;
                }
                Word word;
                if (!ReadWord(FText.substr(at, end - at), word)) {
                    Fail(PositionTextFault::NotANumber, FLine, column);
                    return false;
                }
                word.Line = FLine;
                word.Column = column;
                if (!Admits(row, word)) {
                    return false;
                }
                row.Words.push_back(word);
                comma = false;
                column += static_cast<int>(end - at);
                at = end;
            }
        }
        return endRow();
    }

    static constexpr auto Side = static_cast<std::size_t>(MaxGridSide);

    // Whether `row`, known now to be one row of a board, fits one.
    bool FitsRow(const Row& row) {
        if (row.Words.size() <= Side) {
            return true;
        }
        Fail(PositionTextFault::BoardTooLarge, row.Words[Side].Line, row.Words[Side].Column);
        return false;
    }

    // Whether `word` may join `row`: a board has at most MaxGridSide rows and columns, and a
    // first row before any "/" or second row, which may yet be a whole board, at most
    // MostOnOneRow numbers. Once a second row begins, the first is one row of a board.
    bool Admits(const Row& row, const Word& word) {
        if (row.Words.empty() && !FRows.empty()) {
            if (!FitsRow(FRows.front())) {
                return false;
            }
            if (FRows.size() == Side) {
                Fail(PositionTextFault::BoardTooLarge, word.Line, word.Column);
                return false;
            }
        }
        const bool mayBeWhole = FRows.empty() && !FSawSlash;
        if (row.Words.size() == (mayBeWhole ? MostOnOneRow : Side)) {
            Fail(PositionTextFault::BoardTooLarge, word.Line, word.Column);
            return false;
        }
        return true;
    }

    // "." or decimal digits, or "-" and digits; the value saturates past nine digits.
    static bool ReadWord(std::string_view text, Word& word) {
        if (text == ".") {
            word.Dot = true;
            return true;
        }
        if (!text.empty() && text.front() == '-') {
            word.Negative = true;
            text.remove_prefix(1);
        }
        if (text.empty()) {
            return false;
        }
        for (const char c : text) {
            if (c < '0' || c > '9') {
                return false;
            }
            if (word.Value != 0 || c != '0') {
                ++word.Digits;
            }
            if (word.Digits <= LabelDigits) {
                word.Value = word.Value * 10 + (c - '0');
            }
        }
        return true;
    }

    std::string_view FText;
    int FLine;
    bool FSawSlash = false;
    std::vector<Row> FRows;
    TypedPosition FResult;
};

bool IsWholeBoard(const TypedPosition& position) {
    if (position.Fault != PositionTextFault::None) {
        return false;
    }
    std::vector<bool> seen(position.Cells.size(), false);
    for (const std::int32_t tile : position.Cells) {
        const auto at = static_cast<std::size_t>(tile);
        if (at >= seen.size() || seen[at]) {
            return false;
        }
        seen[at] = true;
    }
    return true;
}

// Calls `each(line, number)` for every line of `text` with a number, until it returns false.
template <typename Each> void ForEachPositionLine(std::string_view text, const Each& each) {
    int number = 1;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        const std::string_view before = line.substr(0, std::min(line.find('#'), line.size()));
        const bool holds =
            std::any_of(before.begin(), before.end(), [](char c) { return !IsBlank(c); });
        if (holds && !each(line, number)) {
            return;
        }
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
    }
}

} // namespace

TypedPosition ReadPosition(std::string_view text) {
    return PositionReader(text, 1).Read();
}

std::vector<TypedPosition> ReadPositionLines(std::string_view text) {
    std::vector<TypedPosition> positions;
    ForEachPositionLine(text, [&](std::string_view line, int number) {
        positions.push_back(PositionReader(line, number).Read());
        return true;
    });
    return positions;
}

bool HoldsPositionPerLine(std::string_view text) {
    int whole = 0;
    bool first = true;
    ForEachPositionLine(text, [&](std::string_view line, int number) {
        if (IsWholeBoard(PositionReader(line, number).Read())) {
            ++whole;
        }
        const bool more = first;
        first = false;
        return more && whole == 1;
    });
    return whole == 2;
}

std::string BoardText(int cols, int rows, std::span<const std::int32_t> cells, EmptyCellMark mark) {
    if (cols < 1 || rows < 1 ||
        cells.size() != static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows)) {
        throw std::invalid_argument("cells that do not fill the board");
    }
    const auto word = [mark](std::int32_t cell) {
        return cell == 0 && mark == EmptyCellMark::Dot ? std::string(".") : std::to_string(cell);
    };
    std::size_t width = 1;
    for (const std::int32_t cell : cells) {
        width = std::max(width, word(cell).size());
    }
    std::string text;
    for (std::size_t at = 0; at < cells.size(); ++at) {
        const std::string number = word(cells[at]);
        text.append(width - number.size(), ' ');
        text += number;
        const bool rowEnds = (at + 1) % static_cast<std::size_t>(cols) == 0;
        if (!rowEnds) {
            text += ' ';
        } else {
            if (rows == 1 && cols > 1) {
                text += " /";
            }
            text += '\n';
        }
    }
    return text;
}

} // namespace qx::solver
