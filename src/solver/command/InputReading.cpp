/*
 * Reads saved games and positions written as text into InputPosition values and hands them to the
 * caller's function. ReadInput picks the way: typed text goes straight to FromText, while a named
 * file is opened by Open and then read by ReadSavedGame or ReadTextFile. Problems found on the way
 * travel as an InputPosition with a status other than 0, made by Failure, so the caller gets them
 * in the same order as the positions.
 */
#include "command/InputReading.h"

#include "ByteSource.h"
#include "SavedGame.h"
#include "base/FileName.h"
#include "base/InputFile.h"
#include "base/PositionText.h"
#include "command/Program.h"
#include "command/Texts.h"
#include "solve/SizePolicy.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace qx::solver {

namespace {

// The name that stands for standard input.
constexpr std::string_view StandardInput = "-";

InputPosition Failure(PositionName name, int status, std::string problem) {
    InputPosition position;
    position.Name = std::move(name);
    position.Status = status;
    position.Problem = std::move(problem);
    return position;
}

// The bytes of `head` first, then those of `rest`: a header read to be judged, given back to
// the reader of the whole game. A head shorter than `asked` ended with its source, which is not
// read again: a terminal's end of input (Ctrl-D) ends one read only.
ByteSource AfterHead(const std::vector<std::uint8_t>& head, std::size_t asked,
                     const ByteSource& rest) {
    // Both `head` and `rest` are held by reference and must outlive the source returned. With a
    // head of 20 bytes and a buffer of 16, the calls give 16 bytes, then 4, then whatever `rest`
    // gives.
    return [&head, &rest, ended = head.size() < asked,
            given = std::size_t{0}](std::span<std::uint8_t> buffer) mutable -> std::int64_t {
        if (given < head.size()) {
            const std::size_t count = std::min(buffer.size(), head.size() - given);
            std::memcpy(buffer.data(), head.data() + given, count);
            given += count;
            return static_cast<std::int64_t>(count);
        }
        return ended ? 0 : rest(buffer);
    };
}

// An open file, or standard input, ready to be read; or why it is not.
struct OpenInput {
    InputFile File;
    InputFile::Kind Kind;
    std::string Problem;
};

OpenInput Open(const std::string& name) {
    OpenInput open{
        name == StandardInput ? InputFile::StandardInput() : InputFile(PathOfName(name)), {}, {}};
    if (open.File.OpenError() != 0) {
        open.Problem = texts::CannotOpenFile(open.File.OpenError());
        return open;
    }
    // On Linux a folder can be opened for reading and fails only when it is read, so it is looked
    // for here and reported as a file that cannot be opened.
    open.Kind = open.File.Inspect();
    if (open.Kind.Error != 0) {
        open.Problem = texts::CannotReadFile(open.Kind.Error);
    } else if (open.Kind.Folder) {
        open.Problem = texts::CannotOpenFile(EISDIR);
    }
    return open;
}

InputPosition ReadSavedGame(const PositionName& name, const OpenInput& open) {
    int readError = 0;
    const ByteSource source = open.File.Source(readError);
    std::vector<std::uint8_t> head;
    // The length for the widest board, since the real width is not known before the header is
    // read. The head may therefore already hold cells, or be the whole of a small game, which is
    // why AfterHead gives it back.
    const std::size_t asked = SavedGameHeaderLength(SavedGameMaxWidth);
    if (!AppendUpTo(source, head, asked)) {
        return Failure(name, StatusCannotOpen, texts::CannotReadFile(readError));
    }
    const SavedGameHeader header = ReadSavedGameHeader(head);
    // A faulty header is not reported here: its size is not relied on, and DecodeSavedGame judges
    // the whole game below.
    if (header.Fault == SavedGameFault::None &&
        AnsweringFor(header.Cols, header.Rows) == Answering::Refused) {
        InputPosition refused =
            Failure(name, StatusTooLarge, texts::TooLarge(header.Cols, header.Rows));
        // The size is known although no cell was read, so the refusal carries it.
        refused.Cols = header.Cols;
        refused.Rows = header.Rows;
        return refused;
    }
    // A board answered takes a few hundred bytes at most: the reader takes no more.
    const std::optional<std::vector<std::uint8_t>> bytes =
        ReadSavedGameBytes(AfterHead(head, asked, source), open.Kind.Size);
    if (!bytes) {
        return Failure(name, StatusCannotOpen, texts::CannotReadFile(readError));
    }
    SavedGameDecoding decoding = DecodeSavedGame(*bytes);
    if (decoding.Fault != SavedGameFault::None) {
        return Failure(name, StatusDamaged, texts::DamagedGame(*bytes));
    }
    InputPosition position;
    position.Name = name;
    position.Cols = decoding.Game.Cols;
    position.Rows = decoding.Game.Rows;
    position.Cells = std::move(decoding.Game.Cells);
    return position;
}

// `typed`, read from `text` (a whole text, or one line of one), as a position named `name`.
InputPosition FromText(const PositionName& name, TypedPosition typed, std::string_view text) {
    // A board too large keeps a status of its own; every other fault counts as damaged. A line
    // number other than 0 tells the problem's text that `text` is one line of a set.
    if (typed.Fault != PositionTextFault::None) {
        const int status =
            typed.Fault == PositionTextFault::BoardTooLarge ? StatusTooLarge : StatusDamaged;
        return Failure(name, status, texts::PositionTextProblem(typed, text, name.Line != 0));
    }
    InputPosition position;
    position.Name = name;
    position.Cols = typed.Cols;
    position.Rows = typed.Rows;
    position.Cells = std::move(typed.Cells);
    position.Labels = std::move(typed.Labels);
    return position;
}

void ReadText(const PositionName& name, std::string_view text,
              const std::function<void(InputPosition)>& each) {
    // A text taken as a whole is always reported, so an empty one gives a failure, whereas an
    // empty line within a set is passed over.
    if (!HoldsPositionPerLine(text)) {
        each(FromText(name, ReadPosition(text), text));
        return;
    }
    int number = 1;
    while (!text.empty()) {
        // The last line may have no line break: find then gives npos, which is cut down to the
        // length of the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        TypedPosition typed = ReadPosition(line);
        if (typed.Fault != PositionTextFault::Empty) {
            PositionName lineName = name;
            lineName.Line = number;
            each(FromText(lineName, std::move(typed), line));
        }
        // Takes the line and its break. For a last line of 5 characters without a break, `end` + 1
        // is 6 and is held at 5, as remove_prefix must not go past the end.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
    }
}

void ReadTextFile(const PositionName& name, const OpenInput& open,
                  const std::function<void(InputPosition)>& each) {
    int readError = 0;
    std::vector<std::uint8_t> bytes;
    // One byte more than the limit is asked for, to tell a full text from one too long: 16777216
    // bytes pass, 16777217 are refused.
    if (!AppendUpTo(open.File.Source(readError), bytes, MaxPositionTextBytes + 1)) {
        each(Failure(name, StatusCannotOpen, texts::CannotReadFile(readError)));
        return;
    }
    if (bytes.size() > MaxPositionTextBytes) {
        each(Failure(name, StatusDamaged, texts::PositionTextTooLong(MaxPositionTextBytes)));
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ReadText(name, text, each);
}

} // namespace

void ReadInput(const CommandLine::Input& input, int typedNumber, bool asText,
               const std::function<void(InputPosition)>& each) {
    if (input.Typed) {
        // The line number stays 0, and the text is one position even when it has several lines, as
        // ReadText is not used.
        PositionName name;
        name.Typed = typedNumber;
        each(FromText(name, ReadPosition(input.Text), input.Text));
        return;
    }
    const PositionName name{input.Text, 0, 0};
    const OpenInput open = Open(input.Text);
    if (!open.Problem.empty()) {
        each(Failure(name, StatusCannotOpen, open.Problem));
    } else if (asText) {
        ReadTextFile(name, open, each);
    } else {
        each(ReadSavedGame(name, open));
    }
}

} // namespace qx::solver
