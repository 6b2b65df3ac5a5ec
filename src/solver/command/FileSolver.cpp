#include "command/FileSolver.h"

#include "command/Program.h"
#include "command/Texts.h"

namespace qx::solver {

namespace {

FileOutcome Failure(const InputPosition& position, int status, const std::string& message,
                    const OutputStyle& style) {
    FileOutcome outcome;
    outcome.Status = status;
    if (style.Json) {
        outcome.Answer = FailureJson(position, status, message) + "\n";
    }
    outcome.Message = texts::PositionNameText(position.Name) + ": " + message;
    return outcome;
}

FileOutcome Solve(const InputPosition& position, const SolveContext& context,
                  const SolveBudget& budget, const BoardAnswering& answering,
                  const OutputStyle& style) {
    if (position.Status != 0) {
        return Failure(position, position.Status, position.Problem, style);
    }
    const auto [cols, rows] = std::pair(position.Cols, position.Rows);
    const SolvedBoard solved = SolveBoard(cols, rows, position.Cells, context, budget, answering);
    switch (solved.Outcome) {
    case SolvedBoard::Verdict::NotABoard:
        return Failure(position, StatusNotABoard, texts::ArrangementProblems(solved.Faults, cols),
                       style);
    case SolvedBoard::Verdict::Unsolvable:
        return Failure(position, StatusUnsolvable, texts::Unsolvable(cols, rows), style);
    case SolvedBoard::Verdict::TooLarge:
        return Failure(position, StatusTooLarge, texts::TooLarge(cols, rows), style);
    case SolvedBoard::Verdict::WrongAnswer:
        return Failure(position, StatusInternal, texts::WrongAnswer(solved.Found, solved.Replayed),
                       style);
    case SolvedBoard::Verdict::Answered:
        break;
    }
    FileOutcome outcome;
    outcome.Answer = AnswerLines(position, solved.Found, style);
    return outcome;
}

} // namespace

FileOutcome SolvePosition(const InputPosition& position, const SolveContext& context,
                          const SolveBudget& budget, const BoardAnswering& answering,
                          const OutputStyle& style) {
    try {
        return Solve(position, context, budget, answering, style);
    } catch (const std::exception& error) {
        return Failure(position, StatusInternal, texts::FailureReason(error), style);
    }
}

} // namespace qx::solver
