// Every text that qx-solve shows the user, in Russian, made from the values of the rooms below.
#pragma once

#include "base/Answer.h"
#include "base/SearchStatus.h"
#include "solve/BoardCheck.h"
#include "solve/Replay.h"
#include "storage/StoreNote.h"
#include "storage/TableFile.h"
#include "storage/TableWork.h"

#include <chrono>
#include <cstdint>
#include <exception>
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

// The problems of a file of a saved game: "Не удалось открыть файл: нет такого файла".
std::string CannotOpenFile(int error);
std::string CannotReadFile(int error);
// What is wrong with `bytes`, which the saved game's decoder refused.
std::string DamagedGame(std::span<const std::uint8_t> bytes);
// What keeps the cells of a board of `cols` columns from being a board; empty when nothing does.
std::string ArrangementProblems(const ArrangementFaults& faults, int cols);
std::string Unsolvable();
std::string TooLarge(int cols, int rows);
// Why `answer`, found for a board, is not given: its replay on the game's board went `replay`.
std::string WrongAnswer(const Answer& answer, const Replay& replay);

// The first line of an answer after the file's name: "118 ходов (не кратчайшее; не меньше 104)".
std::string AnswerHeadline(const Answer& answer);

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
std::string CannotBuildForLater(const std::exception& error);

std::string_view Help();
// "qx-solve (qx) 1.0.0.1\n".
std::string Version();
// The first line for standard error when the command line is not understood.
std::string UnknownOption(std::string_view option);
std::string NoFile();
// The value given to --time-limit that is no time it takes ("" when none was given).
std::string BadTimeLimit(std::string_view value);
// The lines for standard error when it is not understood, `problem` first.
std::string Usage(const std::string& problem);

} // namespace qx::solver::texts
