#include "command/CommandLine.h"

#include "base/PrintableName.h"
#include "command/Program.h"
#include "command/SolverVersion.h"

namespace qx::solver {

namespace {

constexpr std::string_view Help = R"(Использование: qx-solve [--] ФАЙЛ.qx...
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

} // namespace

CommandLine ReadCommandLine(std::span<const std::string> args) {
    CommandLine line;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            line.Files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            line.Wanted = CommandLine::Action::Help;
            return line;
        } else if (arg == "--version") {
            line.Wanted = CommandLine::Action::Version;
            return line;
        } else {
            line.Wanted = CommandLine::Action::Usage;
            line.Problem = "неизвестный параметр «" + PrintableName(arg) + "»";
            return line;
        }
    }
    if (line.Files.empty()) {
        line.Wanted = CommandLine::Action::Usage;
        line.Problem = "не назван ни один файл";
    }
    return line;
}

std::string_view HelpText() {
    return Help;
}

std::string VersionText() {
    return std::string(ProgramName) + " (qx) " + SolverVersion + "\n";
}

std::string UsageText(const std::string& problem) {
    return std::string(ProgramName) + ": " + problem + "\nПодробнее: " + ProgramName + " --help\n";
}

} // namespace qx::solver
