#pragma once

#include "FileTexts.h"

#include <cstdint>
#include <string>
#include <string_view>

// The texts that every front end of the game shows alike (UTF-8), so that no two of them can
// differ. The captions of the windows and the menus stay with each front end's layouts; the
// congratulation is built by the records rules (CongratulationText).
namespace qx::texts {

// The caption of every message about a file.
inline constexpr std::string_view ErrorCaption = "Ошибка";
// The caption of the congratulation on a result that does not enter the records table.
inline constexpr std::string_view VictoryCaption = "Победа";
// The name under which a result is stored when the name box is left empty.
inline constexpr std::string_view AnonymousName = "Аноним";

// One line of the records list: the name as it stands, a dash and the count, «Аноним - 87».
inline std::string RecordLine(std::string_view name, std::int32_t moves) {
    std::string line(name);
    line += " - ";
    line += std::to_string(moves);
    return line;
}

// The file dialogs of the Save and the Load command. They list saved games first, then every
// file (whose pattern each system writes its own way), and add the default extension to a name
// typed without one.
inline constexpr std::string_view SaveGameTitle = "Сохранение игры";
inline constexpr std::string_view LoadGameTitle = "Загрузка игры";
inline constexpr std::string_view GameFilesFilterName = "Игры qx";
inline constexpr std::string_view GameFilesPattern = "*.qx";
inline constexpr std::string_view AllFilesFilterName = "Все файлы";
inline constexpr std::string_view GameFileExtension = "qx";
// Shown by the save dialog, which stays open, when the chosen file cannot be written.
inline std::string CannotWriteChosenFile(std::string_view fileName) {
    std::string text = "В файл «";
    text += fileName;
    text += "» нельзя записать.\nВыберите другое имя файла.";
    return text;
}

// The Help dialog: the rules, then the lines before the web page and the e-mail address.
inline constexpr std::string_view Rules =
    "Правила игры просты. 15 из 16 игровых ячеек заняты фишками с номерами, и одна "
    "свободна. Игрок может передвинуть любую из фишек, соседствующих со свободным полем, на "
    "него (фишка, расположенная по диагонали от свободной ячейки, не считается соседней). "
    "Для того, чтобы передвинуть фишку, нужно щёлкнуть по ней мышью. Чтобы выиграть, игрок "
    "должен такими перемещениями перевести исходную ситуацию в такую:";
inline constexpr std::string_view HomepagePrefix = "Адрес Интернете: ";
inline constexpr std::string_view AuthorEmailPrefix = "E-mail автора: ";
// The About box: the line before the version number.
inline constexpr std::string_view VersionPrefix = "Версия ";

} // namespace qx::texts
