/*
 * Puts the solver's outcomes into the Russian words it prints: the help, the answer headlines,
 * progress lines, and the problems of files, positions, moves, tables and the command line. The
 * functions return text and print nothing; in RunSolveCommand the Console does the writing. Small
 * helpers in the unnamed namespace supply plurals, sizes, quoted words and a sentence's small
 * first letter, and the public functions join them into messages. SystemReason is the shared
 * ending of messages about a failed system call, and CommandLineProblem gives the sentence that
 * Usage wraps for the user. The state kept here is constant, the help being put together once, on
 * first use.
 */
#include "command/Texts.h"

#include "FileTexts.h"
#include "Plural.h"
#include "SavedGame.h"
#include "base/BoardSizes.h"
#include "base/FileName.h"
#include "base/SystemErrors.h"
#include "command/CacheFolder.h"
#include "command/CommandLine.h"
#include "command/PrintableName.h"
#include "command/Program.h"
#include "command/SolverVersion.h"
#include "command/Terminal.h"

#include <algorithm>
#include <cerrno>
#include <new>

namespace qx::solver::texts {

namespace {

// Help() looks in this text for the sentence part that names the XDG cache folder, so a change of
// wording or a line break there has to be made in XdgPlace too. The raw string ends at the first
// closing bracket followed by a double quote, so that pair cannot stand in the text.
constexpr std::string_view HelpText = R"(Использование: qx-solve [ПАРАМЕТРЫ] [--] ФАЙЛ.qx...
       qx-solve [ПАРАМЕТРЫ] --text ФАЙЛ...
       qx-solve [ПАРАМЕТРЫ] -p ПОЗИЦИЯ...
       qx-solve --check [ПАРАМЕТРЫ] ФАЙЛ|-p ПОЗИЦИЯ ХОДЫ...
       qx-solve --new СТОЛБЦЫxСТРОКИ [--seed N] [--distance N] [--text] ФАЙЛ
Находит решения игр, сохранённых в qx («Сдвигуны»), и позиций, записанных
текстом; проверяет решения; составляет новые позиции.

Для каждой позиции, в том порядке, в каком они названы, печатаются две строки:
  ФАЙЛ: N ходов
  номера фишек, которые надо нажать по очереди, через пробел
Цель: фишки 1, 2, 3... по строкам, пустая клетка в правом нижнем углу.

Доски не более чем из 16 клеток (4×4, 3×5, 2×8 и другие) получают кратчайшее
решение. Остальные доски не больше 10×10 (5×5, 4×6, 10×10 и другие) получают
на поиск постоянный объём работы, около секунды, так что одна и та же доска
всегда получает один и тот же ответ, как бы ни был загружен компьютер: если
кратчайшее решение найдено и доказано, оно выводится как обычно, а иначе
выводится короткое решение, и первая строка говорит, что оно не обязательно
кратчайшее, и называет число ходов, меньше которого решения нет:
  ФАЙЛ: 118 ходов (не кратчайшее; не меньше 104)
Файлы решаются по очереди; кратчайшее решение ищется на всех процессорах,
доступных программе.

Позиции:
  ФАЙЛ                 сохранённая игра (.qx); «-» — стандартный ввод
  --text               читать названные файлы как позиции текстом: строки
                       чисел, 0 или «.» — пустая клетка, строки доски через «/»
                       или с новой строки; если в каждой строке целая доска,
                       каждая строка решается отдельно и ответ называется
                       ФАЙЛ:СТРОКА
  -p, --position ПОЗИЦИЯ  позиция текстом, например -p '1 2 3/4 . 5/7 8 6';
                       ответ называется «позиция N», по порядку -p
Вывод:
  --moves=tiles|dirs   ходы номерами фишек (так по умолчанию) или буквами
                       направлений, куда сдвигается фишка: U вверх, D вниз,
                       L влево, R вправо
  --show               после ходов показать начальную доску
  --show=all           и доску после каждого хода
  --json               по одному объекту JSON в строке на позицию (его ключи
                       описаны в man qx-solve)
На терминале ходы переносятся по его ширине, иначе идут одной строкой.

Поиск:
  --threads N          искать и строить таблицы в N потоков, от 1 до 256 (без
                       этого параметра — по одному на каждый процессор,
                       доступный программе)
  --time-limit=СЕКУНДЫ  искать решение досок больше 16 клеток столько секунд
                       (например, 2 или 0.5) вместо постоянного объёма работы;
                       тогда ответ зависит от скорости и загрузки компьютера и
                       может меняться от запуска к запуску

Проверка решения:
  --check ФАЙЛ ХОДЫ...  сделать ХОДЫ (номера фишек или буквы U D L R) и
                       сказать, возможны ли они, приводят ли к цели и
                       кратчайшие ли; вместо ФАЙЛА можно -p ПОЗИЦИЯ
Новая позиция:
  --new СТОЛБЦЫxСТРОКИ ФАЙЛ  записать случайную решаемую позицию (доска до
                       10×10, все решаемые позиции равновероятны) как
                       сохранённую игру, с --text — текстом; ФАЙЛ «-» —
                       стандартный вывод
  --seed N             та же позиция при том же N; без него N выбирается
                       случайно и выводится
  --distance N         позиция ровно в N ходах от цели (доски до 16 клеток)

  -h, --help           показать эту справку и выйти
  --version            показать версию и выйти
  --                   дальше только имена файлов, даже начинающиеся с «-»

Таблицы для поиска строятся при первом решении доски данного размера и
хранятся в $XDG_CACHE_HOME/qx, а если эта переменная не задана, в ~/.cache/qx;
таблицы для 4×4 устанавливаются вместе с программой. Полные таблицы для 4×4,
3×5, 2×7 и 2×8 строятся от десяти секунд до минуты, поэтому без них первый
ответ даётся по быстрым таблицам, а полные после ответа строит в фоне
отдельный процесс с низшим приоритетом: программа возвращает управление сразу
после последнего ответа. Построение таблиц занимает до 250 МиБ памяти,
решение — не больше 64 МиБ таблиц. Каждую таблицу строит один запуск
qx-solve, другие ждут её. Если сообщения выводятся на терминал, то поиск,
построение таблиц или их ожидание, которое длится дольше секунды, показывает
там, как идёт работа (ожидание — и какая доля таблиц уже построена).

Код возврата: 0, если всё решено; иначе в нём поднят свой бит для каждого вида
случившихся ошибок (два ненайденных файла дают 1, ненайденный файл и
нерешаемая позиция — 9):
   1  файл не удалось открыть или прочитать
   2  файл повреждён или имеет неверный формат, позиция записана неверно
   4  на доске не одна пустая клетка и фишки от 1 до n-1
   8  у расстановки нет решения; с --check: ходы не приводят к цели
  16  доска больше тех, что решаются
  32  не хватило памяти, не удалось вывести или записать результат, другой сбой
  64  неверный параметр или не названо ничего для решения (ничего не решалось)
)";

// The index counts cells from 0, row after row, while the text counts rows and columns from 1:
// index 5 on a board 4 wide gives 5 / 4 + 1 = 2 and 5 % 4 + 1 = 2. `cols` divides, so it must not
// be 0.
std::string CellName(std::size_t index, int cols) {
    const auto width = static_cast<std::size_t>(cols);
    return "строка " + std::to_string(index / width + 1) + ", столбец " +
           std::to_string(index % width + 1);
}

// The first example of a problem, and how many cells or tiles have it when there are more.
std::string WithCount(const std::string& first, std::uint64_t count, const char* counted) {
    // The total is added from two up. It stands after a colon behind `counted`, so one plural form
    // fits each number: with 3 surplus tiles the text ends in "(всего лишних фишек: 3)".
    if (count <= 1) {
        return first;
    }
    return first + " (всего " + counted + ": " + std::to_string(count) + ")";
}

// The boards that the tables of boards of `cols` x `rows` serve: "доски 4×4", or "досок 4×3 и
// 3×4" for a board that is not square, whose reflection shares its tables.
std::string BoardsOfTables(int cols, int rows) {
    // Both results are in the genitive, because the callers put them after "таблиц для" or
    // "таблицы для".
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

// A sentence of the game's own, which begins with a capital in its dialogs, as it reads after
// "qx-solve: FILE: ", where every message of the program begins with a small letter.
std::string InLine(std::string_view sentence) {
    // Works on UTF-8 bytes, not through a locale. The capitals from А to Я are the byte 0xD0
    // followed by 0x90 to 0xAF; the small letters go on from 0xD0 0xB0 to 0xD0 0xBF and then from
    // 0xD1 0x80, hence the two branches. Any other beginning, an empty string included, comes back
    // as it was.
    std::string text(sentence);
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xD0) {
        const auto second = static_cast<unsigned char>(text[1]);
        if (second >= 0x90 && second <= 0x9F) { // А to П
            // Same lead byte, second byte moved up by 0x20: Н is 0xD0 0x9D and becomes 0xD0 0xBD,
            // н.
            text[1] = static_cast<char>(second + 0x20);
        } else if (second >= 0xA0 && second <= 0xAF) { // Р to Я
            // From Р on the small letter has another lead byte, so both bytes change: Р is 0xD0
            // 0xA0 and becomes 0xD1 0x80, р.
            text[0] = static_cast<char>(0xD1);
            text[1] = static_cast<char>(second - 0x20);
        }
    } else if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

// The goal, the same for every size.
constexpr std::string_view GoalText =
    "цель: фишки 1, 2, 3... по строкам, пустая клетка в правом нижнем углу";

// "короче 1 хода", "короче 3 ходов": the count of moves after a comparison.
std::string FewerThan(int moves) {
    // The forms are those for one, few and many. After "короче" the noun is in the genitive, where
    // few and many are alike, so this differs from the forms that a plain count of moves takes.
    return CountedNoun(moves, {"хода", "ходов", "ходов"});
}

std::string Numbers(std::int64_t count) {
    return CountedNoun(count, {"число", "числа", "чисел"});
}

// The word of `text` that starts at byte `column` (from 1) of its line `line` (from 1), as it
// may be printed: at most a few dozen bytes of it.
std::string WordAt(std::string_view text, int line, int column) {
    // Drops one line for each line before the wanted one. When the text has fewer lines,
    // everything is dropped and the word comes out empty instead of the search running past the
    // end.
    for (int at = 1; at < line; ++at) {
        const std::size_t end = text.find('\n');
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    // Columns count bytes from 1. A column of 0 or less is taken as the first, and one past the
    // end leaves an empty view: remove_prefix with more than the view holds is undefined.
    text.remove_prefix(std::min(text.size(), static_cast<std::size_t>(std::max(column - 1, 0))));
    constexpr std::size_t MostShown = 24;
    // The word ends at a blank, a comma, a slash or a "#". With none of them left, find_first_of
    // gives npos, which the next line brings down to the length of the text.
    std::size_t end = text.find_first_of(" \t\r\n,/#");
    end = std::min(end, text.size());
    bool cut = false;
    if (end > MostShown) {
        end = MostShown;
        // Not within a UTF-8 character.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
            // The byte at `end` is the first one left out; while it continues a character, that
            // character would be split. With one Latin letter and then Cyrillic ones of two bytes,
            // byte 24 is a second half, so the cut moves back to 23. Reading it is within bounds,
            // as the word was longer than 24 bytes.
            --end;
        }
        cut = true;
    }
    return "«" + PrintableName(text.substr(0, end)) + (cut ? "…" : "") + "»";
}

std::string Quoted(std::string_view text) {
    return "«" + PrintableName(text) + "»";
}

// Begins with the colon, so that it can follow a closing bracket directly. Being a std::string, it
// is set up at run time before main: StoreNoteText must not be called while the static objects of
// another source file are being made.
const std::string BuiltAgainNextTime =
    ": таблицы строятся только в памяти и при следующем запуске будут построены снова";

} // namespace

// The reasons are phrases without a capital or a full stop, since callers put them after a colon
// or within brackets. `error` is an errno value, or a Windows code shifted up by SystemCodeBase,
// which the default case takes off again: SystemCodeBase + 5 reads "ошибка 5". Two case labels of
// equal value do not compile, so a new errno name must not be another name for one listed here on
// any of the systems.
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
    // A full disk and a used-up quota share one text; the label for the quota is left out where
    // the system has no such errno.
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
    // EWOULDBLOCK has the same value as EAGAIN on common systems, so it is answered here and
    // cannot have a case of its own.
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
    // Zero means that the failed call left no error code, so the text admits that the cause is
    // unknown instead of printing "ошибка 0".
    case 0:
        return "причина неизвестна";
    default:
        // The system's own texts are English in most installations: the number, which can be
        // looked up, rather than a sentence in another language; Windows' own number for a
        // failure that no errno value means.
        return "ошибка " + std::to_string(error >= SystemCodeBase ? error - SystemCodeBase : error);
    }
}

// Running out of memory is told by the type, since what() of a bad_alloc is the library's own
// wording; the cast catches types derived from it as well. For other exceptions what() is appended
// untranslated and marked as an internal error.
std::string FailureReason(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return SystemReason(ENOMEM);
    }
    return std::string("внутренняя ошибка: ") + error.what();
}

std::string PositionNameText(const PositionName& name) {
    if (!name.File) {
        return "позиция " + std::to_string(name.Typed);
    }
    return PrintableName(*name.File) + (name.Line != 0 ? ":" + std::to_string(name.Line) : "");
}

// The first half is the game's own sentence, so InLine takes its capital away; CannotReadFile
// below has wording of its own that begins small already.
std::string CannotOpenFile(int error) {
    return InLine(qx::texts::CannotOpenFile) + ": " + SystemReason(error);
}

std::string CannotReadFile(int error) {
    return "не удалось прочитать файл: " + SystemReason(error);
}

// Reads the header once more to find out what is wrong with a game that could not be loaded. A
// header without a fault is not good news here: it is taken to mean that the cells after it are
// cut short. So this is to be called just for bytes already found to be damaged.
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
            // With the header cut, the size of the board is not known, so the length needed is
            // given as a least one, that of a header with this width. With a whole header the
            // length is exact: 20 bytes where 24 are needed reads "файл обрезан (20 байт, а нужно
            // 24)".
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
    // A saved game begins with a byte from 1 to 4, which no text does: bytes whose first word
    // starts as a position's does are most likely one, which is read as such only when asked.
    const auto start = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t byte) {
        // Leading blanks and line ends are skipped, as a text may begin with them. A file of
        // nothing else leaves `start` at the end, which must be tested before it is read through.
        return byte != ' ' && byte != '\t' && byte != '\r' && byte != '\n';
    });
    const bool textLike = start != bytes.end() &&
                          ((*start >= '0' && *start <= '9') || *start == '.' || *start == '#');
    return InLine(qx::texts::DamagedFile) + ": " + problem +
           (textLike ? " (если это позиция, записанная текстом, её читает параметр --text)" : "");
}

std::string PositionTextProblem(const TypedPosition& typed, std::string_view text, bool perLine) {
    // The line is worth naming when something other than blanks follows the first line end: "1 2
    // 3" with a closing newline still counts as one line. The first test makes sure that the
    // newline exists before its place is used as a starting point.
    const bool lines = !perLine && text.find('\n') != std::string_view::npos &&
                       text.find_first_not_of(" \t\r\n", text.find('\n')) != std::string_view::npos;
    const std::string where = (lines ? "строка " + std::to_string(typed.Line) + ", " : "") +
                              "столбец " + std::to_string(typed.Column);
    const std::string word =
        typed.Line > 0 ? WordAt(text, perLine ? 1 : typed.Line, typed.Column) : std::string();
    // The first byte of a saved game, the width of its values, is 1 to 4.
    if (!text.empty() && text.front() >= 1 && text.front() <= 4) {
        // Decided before the fault is looked at: whatever the reader of texts complained of in
        // binary data would mislead, whereas the advice to drop --text helps.
        return "позиция записана неверно: это не текст (если это сохранённая игра, её читают без "
               "параметра --text)";
    }
    std::string problem;
    switch (typed.Fault) {
    case PositionTextFault::Empty:
        // Returns a whole sentence of its own, since the place that the common ending below would
        // add says nothing about a text without numbers.
        return "позиция записана неверно: нет ни одного числа (позиция — строки чисел, 0 или "
               "«.» — пустая клетка)";
    case PositionTextFault::NotANumber:
        problem = "не число: " + word;
        break;
    case PositionTextFault::MissingNumber:
        problem = "запятая без числа";
        break;
    case PositionTextFault::EmptyRow:
        problem = "«/» без чисел перед ней";
        break;
    case PositionTextFault::NumberTooLarge:
        // The highest tile is one less than the cells of the largest grid, as one cell is empty.
        problem = "слишком большое число " + word + " (номера фишек — не больше " +
                  std::to_string(MaxGridCells - 1) + ")";
        break;
    case PositionTextFault::NegativeNumber:
        problem = "отрицательное число " + word;
        break;
    case PositionTextFault::RaggedRows:
        problem =
            "в строке доски " + Numbers(typed.Found) + ", а в первой " + Numbers(typed.Expected);
        break;
    case PositionTextFault::NotSquare:
        // A single row without a slash is cut into rows only when its count is a square: 9 numbers
        // can be a 3×3 board, while 12 could be 3×4 or 4×3, so the user has to say which.
        problem = Numbers(typed.Found) +
                  " в одной строке без «/» — это не квадратная доска (доску другой формы "
                  "пишут по строкам через «/»)";
        break;
    case PositionTextFault::BoardTooLarge:
        return "позиция больше " + SizeName(MaxGridSide, MaxGridSide) + " (" + where +
               "): текстом пишутся доски не больше " + std::to_string(MaxGridSide) +
               " столбцов и " + std::to_string(MaxGridSide) + " строк";
    case PositionTextFault::None:
        // No fault gives an empty text, so the common prefix below is not printed with nothing
        // after it.
        return {};
    }
    return "позиция записана неверно (" + where + "): " + problem;
}

// The limit is in bytes and shown in whole MiB, rounded down: 67108864 >> 20 is 64.
std::string PositionTextTooLong(std::uint64_t limit) {
    return "позиция записана неверно: текст длиннее " + std::to_string(limit >> 20) +
           " МиБ, а столько позиций за раз не читается";
}

// An empty result means that the tiles are in order. Otherwise every kind of fault found is listed
// in one message, each by its first example and a total, so that the user need not mend them one
// run at a time. On a 3×3 board with two tiles 5 and no 8 the list is "фишка 5 повторяется; нет
// фишки 8".
std::string ArrangementProblems(const ArrangementFaults& faults, int cols) {
    if (!faults.Any()) {
        return {};
    }
    // Handled apart, because a single cell leaves no tiles and the sentence below would ask for
    // tiles from 1 to 0.
    if (faults.Cells == 1) {
        return "на доске из одной клетки может быть только пустая клетка";
    }
    std::string problems;
    // Puts the separator before each problem but the first, so the order of the checks below is
    // the order in the message.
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
    // One cell is the empty one: 16 cells need the tiles 1 to 15. On a board of two cells the
    // range shrinks to a single tile, which gets its own wording.
    const std::uint64_t tiles = faults.Cells - 1;
    const std::string wanted = tiles == 1 ? "фишка 1" : "фишки от 1 до " + std::to_string(tiles);
    return "на доске должны быть одна пустая клетка и " + wanted + ": " + problems;
}

// Expects a proper set of tiles that no moves can bring to the goal; the sizes choose the
// explanation. In a single row or column a tile can move only into the empty cell beside it, so
// the order of the tiles stays as it is whatever is played.
std::string Unsolvable(int cols, int rows) {
    std::string why;
    if (cols == 1 || rows == 1) {
        why = std::string("на доске в ") + (rows == 1 ? "одну строку" : "один столбец") +
              " фишки не могут обойти друг друга, а стоят не по порядку";
    } else {
        // Each move changes the parity of the tiles' order and that of the empty cell's distance
        // from the corner alike, which an exchange of two tiles does not.
        why = "никакими ходами её не привести к цели — для этого пришлось бы поменять местами "
              "две фишки";
    }
    return "у этой расстановки нет решения: " + why + " (" + std::string(GoalText) + ")";
}

// Names two limits because either is enough: a 1×16 board is longer than 10 on one side, yet its
// 16 cells are few enough for the shortest search.
std::string TooLarge(int cols, int rows) {
    return "доска " + SizeName(cols, rows) + " слишком велика: решаются доски не больше " +
           SizeName(MaxGridSide, MaxGridSide) + " и все доски не более чем из " +
           std::to_string(MaxCellsShortest) + " клеток";
}

// For an answer that failed its replay; success is not tested for, so a good replay would be
// reported as missing the goal. replay.Moves counts the moves that went through, so after 7 of
// them the impossible one is move 8.
std::string WrongAnswer(const Answer& answer, const Replay& replay) {
    const std::string stated = Moves(static_cast<int>(answer.Tiles.size()));
    if (!replay.Legal) {
        return "внутренняя ошибка: в найденном решении (" + stated + ") ход " +
               std::to_string(replay.Moves + 1) + " невозможен; решение не выведено";
    }
    return "внутренняя ошибка: найденное решение (" + stated +
           ") не приводит к цели; решение не выведено";
}

// A shortest answer is its count alone. For another, a lower bound of 0 means that none was
// proven, and the bracket then leaves it out: 118 moves with a bound of 104 read "118 ходов (не
// кратчайшее; не меньше 104)".
std::string AnswerHeadline(const Answer& answer) {
    std::string text = Moves(static_cast<int>(answer.Tiles.size()));
    if (!answer.Shortest()) {
        text += answer.LowerBound > 0
                    ? " (не кратчайшее; не меньше " + std::to_string(answer.LowerBound) + ")"
                    : " (не кратчайшее)";
    }
    return text;
}

std::string MoveCaption(int number, std::string_view move) {
    return "ход " + std::to_string(number) + ": " + std::string(move);
}

std::string IllegalMove(std::size_t number, std::size_t count, std::string_view move,
                        const std::string& why) {
    return "ход " + std::to_string(number) + " из " + std::to_string(count) + " (" +
           std::string(move) + ") невозможен: " + why;
}

// The direction is the one in which the tile slides, so the tile has to come from the opposite
// side of the empty cell: for Left the missing one is to its right. With the empty cell in the
// last column no tile can slide left.
std::string NoTileToSlide(Direction direction) {
    switch (direction) {
    case Direction::Left:
        return "справа от пустой клетки нет фишки";
    case Direction::Right:
        return "слева от пустой клетки нет фишки";
    case Direction::Up:
        return "под пустой клеткой нет фишки";
    // Down leaves the switch for the last return, which gives the function a result on every path.
    case Direction::Down:
        break;
    }
    return "над пустой клеткой нет фишки";
}

std::string TileNotNextToEmptyCell(int tile) {
    return "фишка " + std::to_string(tile) + " не рядом с пустой клеткой";
}

std::string TileNotOnBoard(int tile) {
    return "на доске нет фишки " + std::to_string(tile);
}

std::string MovesMissTheGoal(std::size_t count) {
    return Moves(static_cast<int>(count)) + ": не решение: после последнего хода доска не в цели";
}

// `shortest` is a proven length and must not be negative: the cast would turn it into a huge
// number and call any solution the shortest. With 24 moves against 20 the text says that it is 4
// longer and names the 20.
std::string MovesSolve(std::size_t count, int shortest) {
    const std::string moves = Moves(static_cast<int>(count)) + ": решение, ";
    if (count <= static_cast<std::size_t>(shortest)) {
        return moves + "кратчайшее";
    }
    return moves + "на " + Moves(static_cast<int>(count) - shortest) + " длиннее кратчайшего (" +
           Moves(shortest) + ")";
}

// For boards where just a lower bound is known. A solution no longer than the bound is thereby
// proven shortest without a search: with a bound of 104, one of 104 moves is, while one of 110 may
// or may not be, so the length qx-solve itself found is given for comparison.
std::string MovesSolveBeyondBound(std::size_t count, int bound, std::size_t found) {
    const std::string moves = Moves(static_cast<int>(count)) + ": решение, ";
    if (count <= static_cast<std::size_t>(bound)) {
        return moves + "кратчайшее: решений короче " + FewerThan(bound) + " нет";
    }
    return moves + "кратчайшее ли — не известно: решений короче " + FewerThan(bound) +
           " нет, qx-solve нашёл решение в " + Moves(static_cast<int>(found));
}

std::string MovesNotRead(const ParsedMoves& parsed, std::span<const std::string> arguments) {
    // The fault is placed by the argument's index and a column within it; each argument is taken
    // as a single line. The index is checked first, so a fault beyond the last argument shows an
    // empty word instead of reading outside the span.
    const std::string word =
        parsed.Argument < arguments.size()
            ? WordAt(arguments[parsed.Argument], 1, static_cast<int>(parsed.Column))
            : std::string();
    switch (parsed.Fault) {
    case MoveTextFault::NotAMove:
        return "ходы записаны неверно: " + word +
               " — не ход (ходы — номера фишек или буквы U, D, L, R)";
    case MoveTextFault::MixedNotations:
        return "ходы записаны неверно: " + word + " — номера фишек и буквы направлений смешаны";
    case MoveTextFault::NumberTooLarge:
        return "ходы записаны неверно: слишком большое число " + word;
    case MoveTextFault::None:
        break;
    }
    return {};
}

std::string CheckNeedsOnePosition() {
    return "--check проверяет одну позицию, а здесь их несколько";
}

// The seed is printed even when the user gave none, since the same position can be made again only
// with it; the distance appears only when one was set.
std::string NewPositionMade(int cols, int rows, std::optional<int> distance, std::uint64_t seed) {
    return "доска " + SizeName(cols, rows) +
           (distance ? ", " + Moves(*distance) + " до цели" : std::string()) + ", --seed " +
           std::to_string(seed);
}

std::string DistanceTooFar(int cols, int rows, int distance, int farthest) {
    return "--distance " + std::to_string(distance) + ": на доске " + SizeName(cols, rows) +
           " самые далёкие от цели позиции решаются в " + Moves(farthest);
}

std::string DistanceOnlyForShortest(int cols, int rows) {
    return "--distance: на доске " + SizeName(cols, rows) +
           " кратчайшее расстояние до цели не найти; --distance — для досок не более чем из " +
           std::to_string(MaxCellsShortest) + " клеток";
}

std::string DistanceNotFound(int distance, int solved) {
    return "не удалось найти позицию, которая решается ровно в " + Moves(distance) + ": решено " +
           CountedNoun(solved, {"позиция", "позиции", "позиций"}) +
           " на пути к ней, а так далеко от цели позиций очень мало";
}

std::string SavedGameNotForTerminal() {
    return "сохранённая игра не выводится на терминал: назовите файл или добавьте --text";
}

std::string CannotWriteFile(int error) {
    return InLine(qx::texts::CannotCreateFile) + ": " + SystemReason(error);
}

// The leading "-" is the name by which the command line calls standard input. Both sentences stop
// before the keys, which differ by system: "Ctrl-D" on POSIX, "Ctrl-Z и Enter" on Windows.
std::string TypeOnTerminal(bool text) {
    return std::string(text ? "-: введите позицию (0 или «.» — пустая клетка), в конце "
                            : "-: жду сохранённую игру (позицию текстом читает --text), в конце ") +
           std::string(EndOfInputKeys());
}

// Gives a phrase for the brackets in StoreNoteText, which calls it only for a real fault; with
// None the result is empty.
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
        // A table fails in one of two ways: its contents were read and found wrong, which Fault
        // tells, or reading itself failed, which leaves Fault at None and the cause in Error.
        const std::string reason = note.Fault != TableFileFault::None
                                       ? TableFault(note.Fault)
                                       : "не удалось прочитать: " + SystemReason(note.Error);
        // What follows depends on whose table it is: in place of an installed one the cache is
        // used, while one of the cache is built anew.
        return "таблица " + path + " не годится (" + reason + "): " +
               (note.Installed ? "вместо неё используется кэш" : "она будет построена заново");
    }
    case StoreNote::Kind::CacheUnusable:
        return "папка кэша " + path + " недоступна (" + SystemReason(note.Error) + ")" +
               BuiltAgainNextTime;
    case StoreNote::Kind::NoCacheFolder:
        // The variables named are those that the system's own rule looks at, so that the user
        // knows which one to set.
        return std::string("папка кэша не найдена (") +
               (CacheFolderRuleOfSystem() == CacheFolderRule::Xdg
                    ? "не заданы XDG_CACHE_HOME и HOME"
                    : "не задана LOCALAPPDATA, и система не назвала папку локальных данных") +
               ")" + BuiltAgainNextTime;
    case StoreNote::Kind::WriteFailed:
        // Does not use BuiltAgainNextTime: here the tables are already built and only saving them
        // failed, so the sentence is in the past tense.
        return "не удалось записать таблицы в " + path + " (" + SystemReason(note.Error) +
               "): они построены только в памяти и при следующем запуске будут построены снова";
    }
    return {};
}

// Joins the line from parts in the genitive, such as "ожидание полных таблиц для доски 4×4 от
// другого запуска". The kind Only adds no word.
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

// StageMoves means something else in each stage: a lower bound while the shortest is being proven,
// the length of the solution in hand while it is made shorter, the distance from the goal while a
// position is sought. Where 0 is possible as "not known yet", the number is left out.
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
    case AnswerStage::Walking:
        return status.StageMoves > 0
                   ? "поиск позиции, сейчас " + Moves(status.StageMoves) + " до цели"
                   : "поиск позиции";
    case AnswerStage::None:
        break;
    }
    // Reached without a stage of its own; the general bound is then the one thing to report, if it
    // is above 0.
    return status.Bound > 0 ? "поиск, ходов не меньше " + std::to_string(status.Bound) : "поиск";
}

// Whole seconds, cut and not rounded: 59.9 s is still "59 с". From a minute on the seconds take
// two digits, so 125 s is "2 мин 05 с". Minutes are not carried into hours: 3600 s gives "60 мин
// 00 с".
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

// The same kinds as in TableWorkLine, but in the nominative, as the tables are the subject of this
// sentence.
std::string BuildingInBackground(const Shape& board, TableSet::Kind tables) {
    std::string text;
    switch (tables) {
    case TableSet::Kind::Quick:
        text = "быстрые ";
        break;
    case TableSet::Kind::Full:
        text = "полные ";
        break;
    case TableSet::Kind::Only:
        break;
    }
    return text + "таблицы для " + BoardsOfTables(board.Cols(), board.Rows()) +
           " строятся в фоне, с низшим приоритетом";
}

std::string CannotBuildForLater(const std::exception& error) {
    return "не удалось построить таблицы на будущее: " + FailureReason(error);
}

// The text is made on the first call and kept in a static, whose setting up is guarded against two
// threads at once. The view returned therefore stays valid until the program's statics are
// destroyed.
std::string_view Help() {
    // The cache folder as the rule of the system names it.
    static const std::string help = [] {
        std::string text(HelpText);
        // Has to match the words of HelpText byte for byte. If it does not, nothing is found and
        // Windows users are shown the XDG folder, with no error to tell of it.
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

// Ends with a newline of its own, like the text of Usage, unlike the single messages above.
std::string Version() {
    return std::string(ProgramName) + " (qx) " + SolverVersion + "\n";
}

std::string UnknownOption(std::string_view option) {
    return "неизвестный параметр «" + PrintableName(option) + "»";
}

// An empty value means that none was given, so there is nothing to quote; otherwise the message
// goes on with ", а не «0»", for instance.
std::string BadThreads(std::string_view given) {
    const std::string wanted =
        "--threads: нужно число потоков от 1 до " + std::to_string(MaxThreads);
    return given.empty() ? wanted : wanted + ", а не «" + PrintableName(given) + "»";
}

std::string NoFile() {
    return "не назван ни один файл";
}

// The limit is a duration turned into whole seconds, so the message follows LongestTimeLimit when
// that is changed. An empty value is reported as a missing time, not as a wrong one.
std::string BadTimeLimit(std::string_view value) {
    const std::string wanted =
        "нужно число секунд не больше " +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(LongestTimeLimit).count()) +
        ", например 2 или 0.5";
    if (value.empty()) {
        return "для --time-limit не указано время: " + wanted;
    }
    return "неверное время для --time-limit «" + PrintableName(value) + "»: " + wanted;
}

// Gives one sentence for the problem that reading the command line stopped at; RunSolveCommand
// passes it to Usage before anything is solved. Option, Value and Other are filled as the fault
// needs them, and they are quoted as the user typed them.
std::string CommandLineProblem(const CommandLine& line) {
    const std::string option = Quoted(line.Option);
    switch (line.Problem) {
    case CommandLine::Fault::UnknownOption:
        return UnknownOption(line.Option);
    case CommandLine::Fault::MissingValue:
        return "после " + option + " нужно значение";
    // What would have been right depends on the option, which is compared by its long name.
    case CommandLine::Fault::BadValue: {
        const std::string value = Quoted(line.Value);
        if (line.Option == "--moves") {
            return "неверное значение " + value + " параметра «--moves»: нужно tiles или dirs";
        }
        if (line.Option == "--show") {
            return "неверное значение " + value +
                   " параметра «--show»: есть только --show и "
                   "--show=all";
        }
        if (line.Option == "--new") {
            return "неверный размер доски " + value + ": нужно СТОЛБЦЫxСТРОКИ, каждое от 1 до " +
                   std::to_string(MaxGridSide) + ", например 4x4";
        }
        if (line.Option == "--seed") {
            // The largest seed is 2^64 - 1, the top of the unsigned 64-bit type in which
            // NewPositionMade takes it.
            return "неверное значение " + value +
                   " параметра «--seed»: нужно целое число от 0 до 18446744073709551615";
        }
        if (line.Option == "--distance") {
            return "неверное значение " + value +
                   " параметра «--distance»: нужно число ходов, 0 или больше";
        }
        // What is left is an option given a value though it takes none. A new option that does
        // take one needs its branch above, or its users will be told the opposite.
        return "параметр " + option + " не принимает значения";
    }
    case CommandLine::Fault::NotTogether:
        return "параметр " + option + " не сочетается с " + Quoted(line.Other);
    case CommandLine::Fault::OnlyWith:
        return "параметр " + option + " действует только вместе с " + Quoted(line.Other);
    case CommandLine::Fault::BadThreads:
        return BadThreads(line.Value);
    case CommandLine::Fault::BadTimeLimit:
        return BadTimeLimit(line.Value);
    case CommandLine::Fault::NoFile:
        return NoFile();
    case CommandLine::Fault::NoPosition:
        return "после --check нужна позиция (файл или -p ПОЗИЦИЯ), а за ней ходы";
    case CommandLine::Fault::OnePosition:
        return CheckNeedsOnePosition();
    case CommandLine::Fault::NoNewFile:
        return "после --new СТОЛБЦЫxСТРОКИ нужно имя файла («-» — стандартный вывод)";
    case CommandLine::Fault::NewFiles:
        return "--new записывает один файл, а назван ещё и " + Quoted(line.Value);
    case CommandLine::Fault::None:
        break;
    }
    return {};
}

// Adds the program's name and the pointer to --help around a bare sentence, so `problem` must
// carry neither a name nor a line end. Both lines are closed here.
std::string Usage(const std::string& problem) {
    return std::string(ProgramName) + ": " + problem + "\nПодробнее: " + ProgramName + " --help\n";
}

} // namespace qx::solver::texts
