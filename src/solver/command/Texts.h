// Every text that qx-solve shows the user, in Russian, made from the values of the rooms below.
#pragma once

#include "base/Answer.h"
#include "base/MoveNotation.h"
#include "base/PositionText.h"
#include "base/SearchStatus.h"
#include "base/Shape.h"
#include "command/CommandLine.h"
#include "command/PositionName.h"
#include "solve/BoardCheck.h"
#include "solve/Replay.h"
#include "storage/StoreNote.h"
#include "storage/TableFile.h"
#include "storage/TableWork.h"
#include "tables/TableSet.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qx::solver::texts {

// Why a system call failed with `error` (an errno value): the reasons a program reading files
// meets by name, any other as "ошибка N".
std::string SystemReason(int error);
// What failed when the program gave up on a task with `error`: a lack of memory, or else an
// internal error with the exception's own text.
std::string FailureReason(const std::exception& error);

// How a position's answer and messages name it: "game.qx", "set.txt:12", "позиция 2".
std::string PositionNameText(const PositionName& name);

// The problems of a file of a saved game: "не удалось открыть файл: нет такого файла".
std::string CannotOpenFile(int error);
std::string CannotReadFile(int error);
// What is wrong with `bytes`, which the saved game's decoder refused; for bytes that begin as
// a position written as text does, with a word on --text.
std::string DamagedGame(std::span<const std::uint8_t> bytes);
// What is wrong with the position written in `text` (a whole text, or the line `perLine` names
// already) that ReadPosition refused as `typed`.
std::string PositionTextProblem(const TypedPosition& typed, std::string_view text, bool perLine);
std::string PositionTextTooLong(std::uint64_t limit);
// What keeps the cells of a board of `cols` columns from being a board; empty when nothing does.
std::string ArrangementProblems(const ArrangementFaults& faults, int cols);
// Why an arrangement on a board of `cols` x `rows` cannot reach the goal, and what the goal is.
std::string Unsolvable(int cols, int rows);
std::string TooLarge(int cols, int rows);
// Why `answer`, found for a board, is not given: its replay on the game's board went `replay`.
std::string WrongAnswer(const Answer& answer, const Replay& replay);

// The first line of an answer after the file's name: "118 ходов (не кратчайшее; не меньше 104)".
std::string AnswerHeadline(const Answer& answer);
// The line over the board after move `number` (from 1), written `move`: "ход 3: 12".
std::string MoveCaption(int number, std::string_view move);

// What --check finds of the `count` moves given (after the position's name).
// Move `number` (from 1), written `move`, cannot be made: `why`.
std::string IllegalMove(std::size_t number, std::size_t count, std::string_view move,
                        const std::string& why);
// Why a move cannot be made: no tile on the side of the empty cell that `direction` slides a
// tile from; the tile `tile` not next to the empty cell; or not on the board at all.
std::string NoTileToSlide(Direction direction);
std::string TileNotNextToEmptyCell(int tile);
std::string TileNotOnBoard(int tile);
std::string MovesMissTheGoal(std::size_t count);
// Moves that reach the goal, `shortest` being the length of a shortest solution.
std::string MovesSolve(std::size_t count, int shortest);
// Moves that reach the goal on a board whose shortest solution is not known: no solution has
// fewer than `bound` moves, and the solver found one of `found`.
std::string MovesSolveBeyondBound(std::size_t count, int bound, std::size_t found);
// What --check says of a move list it cannot read.
std::string MovesNotRead(const ParsedMoves& parsed, std::span<const std::string> arguments);
std::string CheckNeedsOnePosition();

// What --new says: the file written, its size, the distance asked for, and the seed that makes it
// again: "доска 4×4, 30 ходов до цели, --seed 1234".
std::string NewPositionMade(int cols, int rows, std::optional<int> distance, std::uint64_t seed);
std::string DistanceTooFar(int cols, int rows, int distance, int farthest);
std::string DistanceOnlyForShortest(int cols, int rows);
std::string DistanceNotFound(int distance, int solved);
std::string SavedGameNotForTerminal();
std::string CannotWriteFile(int error);

// The hint on standard error when "-" is read from a terminal, for a saved game or for text.
std::string TypeOnTerminal(bool text);

// Why a table file was not used: "файл обрезан"...; empty for TableFileFault::None.
std::string TableFault(TableFileFault fault);
// What a table store has to say.
std::string StoreNoteText(const StoreNote& note);

// What a line of progress says: of table work before its progress, "построение полных таблиц
// для доски 4×4"; of a search, "поиск, ходов не меньше 31" or the stage of a short answer;
// the time it has taken, "1 мин 05 с".
std::string TableWorkLine(const TableWork& work);
std::string SearchLine(const SearchStatus& status);
std::string Elapsed(std::chrono::steady_clock::duration elapsed);

std::string CannotWriteResult(int error);
// What a run on a terminal says as it leaves `tables` of `board` to a process of their own:
// "полные таблицы для доски 4×4 строятся в фоне, с низшим приоритетом".
std::string BuildingInBackground(const Shape& board, TableSet::Kind tables);
std::string CannotBuildForLater(const std::exception& error);

std::string_view Help();
// "qx-solve (qx) 1.0.0.1\n".
std::string Version();
// The first line for standard error when the command line is not understood.
std::string UnknownOption(std::string_view option);
// The same for --threads without a number from 1 to MaxThreads (`given`, empty when none).
std::string BadThreads(std::string_view given);
std::string NoFile();
// What is wrong with `line`, whose action is Usage.
std::string CommandLineProblem(const CommandLine& line);
// The value given to --time-limit that is no time it takes ("" when none was given).
std::string BadTimeLimit(std::string_view value);
// The lines for standard error when it is not understood, `problem` first.
std::string Usage(const std::string& problem);

} // namespace qx::solver::texts
