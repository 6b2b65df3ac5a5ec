// What qx-solve prints on standard output for a position: its answer as lines of text or as a
// JSON object, the moves in either notation, the boards on the way.
#pragma once

#include "base/Answer.h"
#include "base/JsonObject.h"
#include "base/MoveNotation.h"
#include "command/CommandLine.h"
#include "command/InputReading.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qx::solver {

struct OutputStyle {
    MoveNotation Notation = MoveNotation::Tiles;
    CommandLine::Showing Show = CommandLine::Showing::None;
    bool Json = false;
    // The move list is wrapped at this many columns (standard output is a terminal), never
    // within a move; 0: on one line, as scripts read it.
    std::size_t Width = 0;
};

// The answer for `position`: the line with its name and the number of moves, the moves (by
// tile or by direction), then with --show the starting board and, with --show=all, the board
// after each move under a line naming the move. As JSON, one object on one line.
std::string AnswerLines(const InputPosition& position, const Answer& answer,
                        const OutputStyle& style);

// The JSON object that stands for a position with no answer, for `status`, told by `message`.
std::string FailureJson(const InputPosition& position, int status, const std::string& message);

// The key of the kind of problem a SolveStatus stands for in the JSON objects: "cannot_read"...
std::string ProblemKey(int status);

// The first members of every JSON object: where the position comes from and its size, each
// null when it has none.
void NameMembers(JsonObject& object, const InputPosition& position);

// The moves `moves` (made from a position) as words of `notation`, wrapped at `width` (0: one
// line), each line ended; an empty line for no move.
std::string MoveLines(const ReplayedMoves& moves, MoveNotation notation, std::size_t width);

// The boards --show asks for: an empty line and the board of `cells`, then for --show=all, for
// each move of `moves` made from it, an empty line, the line naming the move in `notation` and
// the board after it. Nothing for Showing::None.
std::string ShownBoards(int cols, int rows, std::span<const std::int32_t> cells,
                        const ReplayedMoves& moves, CommandLine::Showing show,
                        MoveNotation notation);

// The directions of `moves`, one letter each, as one string: "LU".
std::string DirectionLetters(const ReplayedMoves& moves);

} // namespace qx::solver
