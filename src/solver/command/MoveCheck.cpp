/*
 * Judges a list of moves against one position and turns the verdict into text or JSON and an exit
 * status. CheckMoves parses the moves, reads the position and gives both to Check, which tests the
 * position, replays the moves and runs the solver only when they reach the goal. The two optionals
 * of Checked carry how far that went: without a Replay the position could not be checked, and
 * Solved is there only for moves that solve it. The output code chooses what to print by them, so
 * each return of Check must leave them right.
 */
#include "command/MoveCheck.h"

#include "base/Solvability.h"
#include "command/InputReading.h"
#include "command/Program.h"
#include "command/Texts.h"
#include "solve/BoardCheck.h"
#include "solve/SizePolicy.h"

#include <optional>
#include <string_view>
#include <vector>

namespace qx::solver {

namespace {

// What the check found, for its line or its JSON object.
struct Checked {
    int Status = StatusSolved;
    std::string Text;                    // the verdict, or the problem
    std::optional<ReplayedMoves> Replay; // the moves made, when the position could be checked
    std::optional<Answer> Solved;        // the solver's answer, for moves that reach the goal
};

// The members written here are the same whichever way the check went, with null for what is not
// known, so a reader of the JSON need not test whether a key is there.
std::string CheckJson(const InputPosition& position, std::size_t given, const Checked& checked) {
    JsonObject object;
    NameMembers(object, position);
    object.Integer("moves", static_cast<std::int64_t>(given));
    if (checked.Replay) {
        const ReplayedMoves& replay = *checked.Replay;
        object.Boolean("legal", replay.Legal)
            .Integer("made", static_cast<std::int64_t>(replay.Made))
            .Boolean("reaches_goal", replay.ReachesGoal);
    } else {
        object.Null("legal").Null("made").Null("reaches_goal");
    }
    if (checked.Solved) {
        const Answer& answer = *checked.Solved;
        const auto length = static_cast<std::int64_t>(answer.Tiles.size());
        // The moves given are shortest when no solution is shorter: known for a shortest
        // answer, and for moves as few as the bound.
        if (answer.Shortest()) {
            // With a shortest answer of 20 moves, 20 given moves yield true and 22 yield false.
            object.Boolean("shortest", static_cast<std::int64_t>(given) <= length);
        } else if (given <= static_cast<std::size_t>(answer.LowerBound)) {
            // With a bound of 40 and a found answer of 46, 40 given moves are proven shortest
            // although the solver's own answer is longer; 44 are left null, as nothing proves or
            // disproves them.
            object.Boolean("shortest", true);
        } else {
            object.Null("shortest");
        }
        if (answer.Shortest()) {
            object.Integer("shortest_length", length);
        } else {
            object.Null("shortest_length");
        }
        object.Integer("lower_bound", answer.LowerBound).Integer("found_length", length);
    } else {
        object.Null("shortest").Null("shortest_length").Null("lower_bound").Null("found_length");
    }
    if (checked.Replay) {
        object.Integers("tiles", checked.Replay->Tiles)
            .String("dirs", DirectionLetters(*checked.Replay));
    } else {
        object.Null("tiles").Null("dirs");
    }
    object.Integer("status", checked.Status);
    if (checked.Status == StatusSolved) {
        object.Null("problem").Null("message");
    } else {
        // An illegal move and moves that miss the goal share one problem key; "legal" tells them
        // apart. Without a replay the key comes from the status.
        object
            .String("problem",
                    checked.Replay ? std::string("not_a_solution") : ProblemKey(checked.Status))
            .String("message", checked.Text);
    }
    return object.Text() + "\n";
}

// Why move `at` of `moves` could not be made on the position the replay stopped at.
std::string WhyNot(const MoveList& moves, std::size_t at, std::size_t cells) {
    if (moves.Notation == MoveNotation::Directions) {
        return texts::NoTileToSlide(moves.Directions[at]);
    }
    // Tiles run from 1 to one less than the cells: of 16 cells, 15 is a tile that was merely out
    // of reach, while 0 and 16 are not on the board.
    const int tile = moves.Tiles[at];
    return tile >= 1 && static_cast<std::size_t>(tile) < cells ? texts::TileNotNextToEmptyCell(tile)
                                                               : texts::TileNotOnBoard(tile);
}

Checked Check(const InputPosition& position, const MoveList& moves, const CommandSession& session) {
    Checked checked;
    if (position.Status != 0) {
        checked.Status = position.Status;
        checked.Text = position.Problem;
        return checked;
    }
    const auto [cols, rows] = std::pair(position.Cols, position.Rows);
    const std::span<const std::int32_t> cells = position.Cells;
    // Comes before the size test, so a faulty arrangement is reported as such even on a board too
    // large to answer for.
    const ArrangementFaults faults = CheckArrangement(cells);
    if (faults.Any()) {
        checked.Status = StatusNotABoard;
        checked.Text = texts::ArrangementProblems(faults, cols);
        return checked;
    }
    if (AnsweringFor(cols, rows) == Answering::Refused) {
        checked.Status = StatusTooLarge;
        checked.Text = texts::TooLarge(cols, rows);
        return checked;
    }
    // This reference points into checked.Replay and must not be used once that is reset below.
    const ReplayedMoves& replay = checked.Replay.emplace(ReplayMoves(cols, rows, cells, moves));
    const std::vector<std::string> words = MoveWords(moves);
    if (!replay.Legal) {
        checked.Status = StatusUnsolvable;
        // Made counts the moves that succeeded, so it is also the index of the one that failed:
        // after 4 good moves, words[4] is reported as move 5.
        checked.Text = texts::IllegalMove(replay.Made + 1, words.size(), words[replay.Made],
                                          WhyNot(moves, replay.Made, cells.size()));
        return checked;
    }
    if (!replay.ReachesGoal) {
        checked.Status = StatusUnsolvable;
        checked.Text = texts::MovesMissTheGoal(words.size());
        // Tells the user that no other moves would have worked either; the status is the same in
        // both cases.
        if (!IsSolvable(cols, rows, cells)) {
            checked.Text += "; " + texts::Unsolvable(cols, rows);
        }
        return checked;
    }
    const SolvedBoard solved =
        SolveBoard(cols, rows, cells, session.Context, session.Budget, session.Answering);
    if (solved.Outcome != SolvedBoard::Verdict::Answered) {
        checked.Status = StatusInternal;
        // The moves did reach the goal, but the solver failed, so the replay is dropped:
        // CheckMoves then reports a problem instead of a verdict.
        checked.Replay.reset();
        checked.Text = texts::WrongAnswer(solved.Found, solved.Replayed);
        return checked;
    }
    const Answer& answer = checked.Solved.emplace(solved.Found);
    checked.Text =
        answer.Shortest()
            ? texts::MovesSolve(words.size(), static_cast<int>(answer.Tiles.size()))
            : texts::MovesSolveBeyondBound(words.size(), answer.LowerBound, answer.Tiles.size());
    return checked;
}

} // namespace

int CheckMoves(const CommandSession& session) {
    const CommandLine& line = session.Line;
    const std::vector<std::string_view> arguments(line.Moves.begin(), line.Moves.end());
    const ParsedMoves parsed = ParseMoves(arguments);
    // Tested before any input is read, so a mistyped move does not first wait for standard input.
    if (parsed.Fault != MoveTextFault::None) {
        session.Out.ErrorLines(texts::Usage(texts::MovesNotRead(parsed, line.Moves)));
        return StatusUsage;
    }
    const CommandLine::Input& input = line.Inputs.front();
    session.HintBeforeReading(input);
    std::vector<InputPosition> positions;
    ReadInput(input, 1, line.AsText, [&positions](InputPosition position) {
        // Two positions are enough to know that there is more than one; the rest are dropped, so a
        // long file does not fill memory.
        if (positions.size() < 2) {
            positions.push_back(std::move(position));
        }
    });
    if (positions.size() > 1) {
        PositionName whole = positions.front().Name;
        whole.Line = 0;
        session.Out.Message(texts::PositionNameText(whole) + ": " + texts::CheckNeedsOnePosition());
        return StatusUsage;
    }
    // Relies on ReadInput having passed on at least one position. One with a problem carries it in
    // Status and Problem, which Check hands on.
    const InputPosition& position = positions.front();
    session.Out.BeginPosition(texts::PositionNameText(position.Name));
    Checked checked;
    try {
        checked = Check(position, parsed.Moves, session);
    } catch (const std::exception& error) {
        // A throw leaves no replay, so this too is told as a problem, and EndFile below still
        // closes what BeginPosition opened.
        checked = {StatusInternal, texts::FailureReason(error), std::nullopt, std::nullopt};
    }
    session.Out.EndFile();
    const std::string name = texts::PositionNameText(position.Name);
    const std::size_t given = MoveWords(parsed.Moves).size();
    // The verdict on the moves is the answer; a position that could not be checked is a problem.
    if (!checked.Replay) {
        session.Out.Message(name + ": " + checked.Text);
    }
    // Stays empty for an unchecked position without JSON: the message above is then all that is
    // said.
    std::string answer;
    if (line.Json) {
        answer = CheckJson(position, given, checked);
    } else if (checked.Replay) {
        answer = name + ": " + checked.Text + "\n" +
                 ShownBoards(position.Cols, position.Rows, position.Cells, *checked.Replay,
                             line.Show, parsed.Moves.Notation);
    }
    if (!answer.empty() && !session.Out.Result(answer)) {
        // The failed write is added as a bit to the verdict: 8 for moves that miss the goal
        // becomes 40. Tables are not built for later in this case.
        return checked.Status | StatusInternal;
    }
    // Comes after the answer is written, since the tables may be built by this run while the
    // caller waits.
    session.BuildForLater();
    return checked.Status;
}

} // namespace qx::solver
