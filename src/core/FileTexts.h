#pragma once

#include <string_view>

// The reports of a file that cannot be read or written, shared by the game and qx-solve (UTF-8).
namespace qx::texts {

inline constexpr std::string_view CannotOpenFile = "Не удалось открыть файл";
inline constexpr std::string_view CannotCreateFile = "Не удалось создать файл";
inline constexpr std::string_view DamagedFile = "Файл повреждён или имеет неверный формат";

} // namespace qx::texts
