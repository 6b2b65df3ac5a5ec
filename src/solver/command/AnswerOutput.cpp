#include "command/AnswerOutput.h"

#include "base/PositionText.h"
#include "command/Program.h"
#include "command/Texts.h"

namespace qx::solver {

namespace {

// The word of move `at` of `moves` in `notation`.
std::string MoveWord(const ReplayedMoves& moves, std::size_t at, MoveNotation notation) {
    return notation == MoveNotation::Tiles ? std::to_string(moves.Tiles[at])
                                           : std::string(1, LetterOf(moves.Directions[at]));
}

} // namespace

std::string ProblemKey(int status) {
    switch (status) {
    case StatusCannotOpen:
        return "cannot_read";
    case StatusDamaged:
        return "damaged";
    case StatusNotABoard:
        return "not_a_board";
    case StatusUnsolvable:
        return "unsolvable";
    case StatusTooLarge:
        return "too_large";
    default:
        return "internal";
    }
}

void NameMembers(JsonObject& object, const InputPosition& position) {
    const PositionName& name = position.Name;
    if (name.File) {
        object.String("file", *name.File);
    } else {
        object.Null("file");
    }
    if (name.Line != 0) {
        object.Integer("line", name.Line);
    } else {
        object.Null("line");
    }
    if (name.Typed != 0) {
        object.Integer("position", name.Typed);
    } else {
        object.Null("position");
    }
    if (position.Cols != 0) {
        object.Integer("cols", position.Cols).Integer("rows", position.Rows);
    } else {
        object.Null("cols").Null("rows");
    }
    std::vector<int> labels(position.Labels.begin(), position.Labels.end());
    object.Integers("labels", labels);
}

std::string MoveLines(const ReplayedMoves& moves, MoveNotation notation, std::size_t width) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < moves.Made; ++at) {
        words.push_back(MoveWord(moves, at, notation));
    }
    // Letters need no gap to be read back: "LURD", as players write them.
    const std::string_view gap = notation == MoveNotation::Tiles ? " " : "";
    std::string text;
    for (const std::string& line : WrapWords(words, width, gap)) {
        text += line + "\n";
    }
    return words.empty() ? "\n" : text;
}

std::string ShownBoards(int cols, int rows, std::span<const std::int32_t> cells,
                        const ReplayedMoves& moves, CommandLine::Showing show,
                        MoveNotation notation) {
    if (show == CommandLine::Showing::None) {
        return {};
    }
    std::string text = "\n" + BoardText(cols, rows, cells);
    if (show != CommandLine::Showing::EveryMove) {
        return text;
    }
    std::vector<std::int32_t> board(cells.begin(), cells.end());
    for (std::size_t at = 0; at < moves.Made; ++at) {
        MoveList one{MoveNotation::Directions, {}, {moves.Directions[at]}};
        board = ReplayMoves(cols, rows, board, one).Cells;
        text += "\n" + texts::MoveCaption(static_cast<int>(at + 1), MoveWord(moves, at, notation)) +
                "\n" + BoardText(cols, rows, board);
    }
    return text;
}

std::string DirectionLetters(const ReplayedMoves& moves) {
    std::string letters;
    for (std::size_t at = 0; at < moves.Made; ++at) {
        letters += LetterOf(moves.Directions[at]);
    }
    return letters;
}

std::string AnswerLines(const InputPosition& position, const Answer& answer,
                        const OutputStyle& style) {
    const ReplayedMoves moves = ReplayMoves(position.Cols, position.Rows, position.Cells,
                                            {MoveNotation::Tiles, answer.Tiles, {}});
    if (style.Json) {
        JsonObject object;
        NameMembers(object, position);
        object.Integer("length", static_cast<std::int64_t>(answer.Tiles.size()))
            .Boolean("shortest", answer.Shortest())
            .Integer("lower_bound", answer.LowerBound)
            .Integers("tiles", moves.Tiles)
            .String("dirs", DirectionLetters(moves))
            .Integer("status", StatusSolved)
            .Null("problem")
            .Null("message");
        return object.Text() + "\n";
    }
    return texts::PositionNameText(position.Name) + ": " + texts::AnswerHeadline(answer) + "\n" +
           MoveLines(moves, style.Notation, style.Width) +
           ShownBoards(position.Cols, position.Rows, position.Cells, moves, style.Show,
                       style.Notation);
}

std::string FailureJson(const InputPosition& position, int status, const std::string& message) {
    JsonObject object;
    NameMembers(object, position);
    object.Null("length")
        .Null("shortest")
        .Null("lower_bound")
        .Null("tiles")
        .Null("dirs")
        .Integer("status", status)
        .String("problem", ProblemKey(status))
        .String("message", message);
    return object.Text();
}

} // namespace qx::solver
