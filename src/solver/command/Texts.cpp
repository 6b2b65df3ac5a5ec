#include "command/Texts.h"

#include "FileTexts.h"
#include "Plural.h"
#include "SavedGame.h"
#include "base/BoardSizes.h"
#include "base/FileName.h"
#include "base/SystemErrors.h"
#include "command/CacheFolder.h"
#include "command/PrintableName.h"
#include "command/Program.h"
#include "command/SolverVersion.h"

#include <cerrno>
#include <new>

namespace qx::solver::texts {

namespace {

constexpr std::string_view HelpText = R"(Использование: qx-solve [--] ФАЙЛ.qx...
Находит решения игр, сохранённых в qx («Сдвигуны»).

Для каждого файла, в том порядке, в каком они названы, печатаются две строки:
  ФАЙЛ: N ходов
  номера фишек, которые надо нажать по очереди, через пробел
Цель: фишки 1, 2, 3... по строкам, пустая клетка в правом нижнем углу.

Доски не более чем из 16 клеток (4×4, 3×5, 2×8 и другие) получают кратчайшее
решение. Остальные доски не больше 10×10 (5×5, 4×6, 10×10 и другие) решаются
около секунды: если за это время найдено и доказано кратчайшее решение, оно
выводится как обычно, а иначе выводится короткое решение, и первая строка
говорит, что оно не обязательно кратчайшее, и называет число ходов, меньше
которого решения нет:
  ФАЙЛ: 118 ходов (не кратчайшее; не меньше 104)
Файлы решаются по очереди; кратчайшее решение ищется на всех процессорах.

  -h, --help  показать эту справку и выйти
  --version   показать версию и выйти
  --          дальше только имена файлов, даже начинающиеся с «-»
  -           читать игру со стандартного ввода

Таблицы для поиска строятся при первом решении доски данного размера и
хранятся в $XDG_CACHE_HOME/qx, а если эта переменная не задана, в ~/.cache/qx;
таблицы для 4×4 устанавливаются вместе с программой. Без них полные таблицы
для 4×4 строятся около минуты, поэтому первый ответ даётся через несколько
секунд по меньшим таблицам, а полные строятся после него. Построение таблиц
занимает до 250 МиБ памяти, решение — не больше 64 МиБ таблиц. Каждую таблицу
строит один запуск qx-solve, другие ждут её. Если сообщения выводятся на
терминал, то поиск, построение таблиц или их ожидание, которое длится дольше
секунды, показывает там, как идёт работа.

Код возврата: 0, если решены все файлы, иначе сумма кодов всех случившихся
ошибок:
   1  файл не удалось открыть или прочитать
   2  файл повреждён или имеет неверный формат
   4  на доске не одна пустая клетка и фишки от 1 до n-1
   8  у расстановки нет решения
  16  доска больше тех, что решаются
  32  не хватило памяти, не удалось вывести результат или другой сбой программы
  64  неверный параметр или не назван ни один файл (ничего не решалось)
)";

std::string CellName(std::size_t index, int cols) {
    const auto width = static_cast<std::size_t>(cols);
    return "строка " + std::to_string(index / width + 1) + ", столбец " +
           std::to_string(index % width + 1);
}

// The first example of a problem, and how many cells or tiles have it when there are more.
std::string WithCount(const std::string& first, std::uint64_t count, const char* counted) {
    if (count <= 1) {
        return first;
    }
    return first + " (всего " + counted + ": " + std::to_string(count) + ")";
}

// The boards that the tables of boards of `cols` x `rows` serve: "доски 4×4", or "досок 4×3 и
// 3×4" for a board that is not square, whose reflection shares its tables.
std::string BoardsOfTables(int cols, int rows) {
    if (cols == rows) {
        return "доски " + SizeName(cols, rows);
    }
    // NOLINTNEXTLINE(readability-suspicious-call-argument): the reflection's size, on purpose
    const std::string reflected = SizeName(rows, cols);
    return "досок " + SizeName(cols, rows) + " и " + reflected;
}

std::string Moves(int moves) {
    return MovesText(static_cast<std::int64_t>(moves));
}

const std::string BuiltAgainNextTime =
    ": таблицы строятся только в памяти и при следующем запуске будут построены снова";

} // namespace

std::string SystemReason(int error) {
    switch (error) {
    case ENOENT:
        return "нет такого файла";
    case ENOTDIR:
        return "часть пути не является папкой";
    case EISDIR:
        return "это папка";
    case EACCES:
    case EPERM:
        return "нет прав доступа";
    case ENOSPC:
#ifdef EDQUOT // not on Windows
    case EDQUOT:
#endif
        return "нет места на диске";
    case EFBIG:
        return "файл слишком велик";
    case EROFS:
        return "файловая система только для чтения";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case ELOOP:
        return "слишком много символических ссылок";
    case EMFILE:
    case ENFILE:
        return "открыто слишком много файлов";
    case ENOMEM:
        return "не хватило памяти";
    case EIO:
        return "ошибка ввода-вывода";
    case EPIPE:
        return "канал закрыт";
    case EBADF:
        return "файл не открыт";
    case EEXIST:
        return "файл уже существует";
    case ENOTEMPTY:
        return "папка не пуста";
    case EBUSY:
    case ETXTBSY:
        return "файл занят";
    case ENXIO:
    case ENODEV:
        return "нет такого устройства";
    case EINVAL:
        return "недопустимое значение";
    case EINTR:
        return "прервано сигналом";
    case EAGAIN:
        return "ресурс временно недоступен";
    case EOVERFLOW:
        return "значение слишком велико";
    case ENOLCK:
        return "нет свободных блокировок";
#ifdef ESTALE // not on Windows
    case ESTALE:
        return "файл на сетевом диске больше недоступен";
#endif
    case ETIMEDOUT:
        return "время ожидания истекло";
    case EOPNOTSUPP:
        return "операция не поддерживается";
    case 0:
        return "причина неизвестна";
    default:
        // The system's own texts are English in most installations: the number, which can be
        // looked up, rather than a sentence in another language; Windows' own number for a
        // failure that no errno value means.
        return "ошибка " + std::to_string(error >= SystemCodeBase ? error - SystemCodeBase : error);
    }
}

std::string FailureReason(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return SystemReason(ENOMEM);
    }
    return std::string("внутренняя ошибка: ") + error.what();
}

std::string CannotOpenFile(int error) {
    return std::string(qx::texts::CannotOpenFile) + ": " + SystemReason(error);
}

std::string CannotReadFile(int error) {
    return "Не удалось прочитать файл: " + SystemReason(error);
}

std::string DamagedGame(std::span<const std::uint8_t> bytes) {
    const SavedGameHeader header = ReadSavedGameHeader(bytes);
    std::string problem;
    switch (header.Fault) {
    case SavedGameFault::BadWidth:
        problem = "ширина значений " + std::to_string(header.Width) + ", а должна быть от 1 до " +
                  std::to_string(SavedGameMaxWidth);
        break;
    case SavedGameFault::BadDimensions:
        problem = "размер доски " + SizeName(header.Cols, header.Rows) + " вне пределов";
        break;
    case SavedGameFault::TooLarge:
        problem =
            "доска " + SizeName(header.Cols, header.Rows) + " слишком велика, чтобы её хранить";
        break;
    case SavedGameFault::Truncated:
    case SavedGameFault::None:
        // Either the header is cut short, and only its own length is known, or it is whole
        // and the cells are.
        if (bytes.empty()) {
            problem = "файл пуст";
        } else {
            const bool headerCut = header.Fault == SavedGameFault::Truncated;
            problem =
                "файл обрезан (" +
                CountedNoun(static_cast<std::int64_t>(bytes.size()), {"байт", "байта", "байт"}) +
                ", а нужно " + (headerCut ? "не меньше " : "") +
                std::to_string(headerCut ? SavedGameHeaderLength(header.Width) : header.Length) +
                ")";
        }
        break;
    }
    return std::string(qx::texts::DamagedFile) + ": " + problem;
}

std::string ArrangementProblems(const ArrangementFaults& faults, int cols) {
    if (!faults.Any()) {
        return {};
    }
    if (faults.Cells == 1) {
        return "на доске из одной клетки может быть только пустая клетка";
    }
    std::string problems;
    const auto add = [&problems](const std::string& problem) {
        problems += problems.empty() ? "" : "; ";
        problems += problem;
    };
    if (faults.Empties == 0) {
        add("нет пустой клетки (0)");
    } else if (faults.Empties > 1) {
        add("пустых клеток больше одной (" + std::to_string(faults.Empties) + ")");
    }
    if (faults.OutOfRange > 0) {
        add(WithCount("число " + std::to_string(faults.FirstOutOfRangeValue) + " (" +
                          CellName(faults.FirstOutOfRange, cols) + ") вне пределов",
                      faults.OutOfRange, "таких клеток"));
    }
    if (faults.Repeated > 0) {
        add(WithCount("фишка " + std::to_string(faults.FirstRepeated) + " повторяется",
                      faults.Repeated, "лишних фишек"));
    }
    if (faults.Missing > 0) {
        add(WithCount("нет фишки " + std::to_string(faults.FirstMissing), faults.Missing,
                      "недостающих фишек"));
    }
    const std::uint64_t tiles = faults.Cells - 1;
    const std::string wanted = tiles == 1 ? "фишка 1" : "фишки от 1 до " + std::to_string(tiles);
    return "на доске должны быть одна пустая клетка и " + wanted + ": " + problems;
}

std::string Unsolvable() {
    return "у этой расстановки нет решения: никакими ходами её не привести к цели";
}

std::string TooLarge(int cols, int rows) {
    return "доска " + SizeName(cols, rows) + " слишком велика: решаются доски не больше " +
           SizeName(MaxGridSide, MaxGridSide) + " и все доски не более чем из " +
           std::to_string(MaxCellsShortest) + " клеток";
}

std::string WrongAnswer(const Answer& answer, const Replay& replay) {
    const std::string stated = Moves(static_cast<int>(answer.Tiles.size()));
    if (!replay.Legal) {
        return "внутренняя ошибка: в найденном решении (" + stated + ") ход " +
               std::to_string(replay.Moves + 1) + " невозможен; решение не выведено";
    }
    return "внутренняя ошибка: найденное решение (" + stated +
           ") не приводит к цели; решение не выведено";
}

std::string AnswerHeadline(const Answer& answer) {
    std::string text = Moves(static_cast<int>(answer.Tiles.size()));
    if (!answer.Shortest()) {
        text += answer.LowerBound > 0
                    ? " (не кратчайшее; не меньше " + std::to_string(answer.LowerBound) + ")"
                    : " (не кратчайшее)";
    }
    return text;
}

std::string TableFault(TableFileFault fault) {
    switch (fault) {
    case TableFileFault::Truncated:
        return "файл обрезан";
    case TableFileFault::Foreign:
        return "это не файл таблицы qx-solve";
    case TableFileFault::OtherVersion:
        return "другая версия формата";
    case TableFileFault::OtherContents:
        return "таблица для другой доски или других фишек";
    case TableFileFault::Oversized:
        return "лишние байты после таблицы";
    case TableFileFault::Damaged:
        return "не сходится контрольная сумма";
    case TableFileFault::None:
        break;
    }
    return {};
}

std::string StoreNoteText(const StoreNote& note) {
    const std::string path = PrintableName(NameOfPath(note.Path));
    switch (note.What) {
    case StoreNote::Kind::TableUnusable: {
        const std::string reason = note.Fault != TableFileFault::None
                                       ? TableFault(note.Fault)
                                       : "не удалось прочитать: " + SystemReason(note.Error);
        return "таблица " + path + " не годится (" + reason + "): " +
               (note.Installed ? "вместо неё используется кэш" : "она будет построена заново");
    }
    case StoreNote::Kind::CacheUnusable:
        return "папка кэша " + path + " недоступна (" + SystemReason(note.Error) + ")" +
               BuiltAgainNextTime;
    case StoreNote::Kind::NoCacheFolder:
        return std::string("папка кэша не найдена (") +
               (CacheFolderRuleOfSystem() == CacheFolderRule::Xdg
                    ? "не заданы XDG_CACHE_HOME и HOME"
                    : "не задана LOCALAPPDATA, и система не назвала папку локальных данных") +
               ")" + BuiltAgainNextTime;
    case StoreNote::Kind::WriteFailed:
        return "не удалось записать таблицы в " + path + " (" + SystemReason(note.Error) +
               "): они построены только в памяти и при следующем запуске будут построены снова";
    }
    return {};
}

std::string TableWorkLine(const TableWork& work) {
    std::string text = work.What == TableWork::Doing::Building ? "построение " : "ожидание ";
    switch (work.Tables) {
    case TableSet::Kind::Quick:
        text += "быстрых ";
        break;
    case TableSet::Kind::Full:
        text += "полных ";
        break;
    case TableSet::Kind::Only:
        break;
    }
    text += "таблиц для " + BoardsOfTables(work.Board.Cols(), work.Board.Rows());
    if (work.What == TableWork::Doing::Waiting) {
        text += " от другого запуска";
    }
    return text;
}

std::string SearchLine(const SearchStatus& status) {
    switch (status.Stage) {
    case AnswerStage::ProvingShortest:
        return status.StageMoves > 0
                   ? "поиск кратчайшего: ходов не меньше " + std::to_string(status.StageMoves)
                   : "поиск кратчайшего";
    case AnswerStage::Searching:
        return "поиск решения";
    case AnswerStage::SearchingShorter:
        return "поиск более короткого решения, сейчас " + Moves(status.StageMoves);
    case AnswerStage::InStages:
        return "решение по частям";
    case AnswerStage::Shortening:
        return "сокращение решения: " + Moves(status.StageMoves);
    case AnswerStage::None:
        break;
    }
    return status.Bound > 0 ? "поиск, ходов не меньше " + std::to_string(status.Bound) : "поиск";
}

std::string Elapsed(std::chrono::steady_clock::duration elapsed) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    if (seconds < 60) {
        return std::to_string(seconds) + " с";
    }
    const auto rest = seconds % 60;
    return std::to_string(seconds / 60) + " мин " + (rest < 10 ? "0" : "") + std::to_string(rest) +
           " с";
}

std::string CannotWriteResult(int error) {
    return "не удалось вывести результат: " + SystemReason(error);
}

std::string CannotBuildForLater(const std::exception& error) {
    return "не удалось построить таблицы на будущее: " + FailureReason(error);
}

std::string_view Help() {
    // The cache folder as the rule of the system names it.
    static const std::string help = [] {
        std::string text(HelpText);
        constexpr std::string_view XdgPlace =
            "$XDG_CACHE_HOME/qx, а если эта переменная не задана, в ~/.cache/qx";
        if (CacheFolderRuleOfSystem() == CacheFolderRule::LocalAppData) {
            if (const std::size_t at = text.find(XdgPlace); at != std::string::npos) {
                text.replace(at, XdgPlace.size(), "%LOCALAPPDATA%\\qx");
            }
        }
        return text;
    }();
    return help;
}

std::string Version() {
    return std::string(ProgramName) + " (qx) " + SolverVersion + "\n";
}

std::string UnknownOption(std::string_view option) {
    return "неизвестный параметр «" + PrintableName(option) + "»";
}

std::string NoFile() {
    return "не назван ни один файл";
}

std::string Usage(const std::string& problem) {
    return std::string(ProgramName) + ": " + problem + "\nПодробнее: " + ProgramName + " --help\n";
}

} // namespace qx::solver::texts
