// File names as they may be printed on a terminal, control characters escaped.
#pragma once

#include <string>
#include <string_view>

namespace qx::solver {

// `name` (a file or folder name, any bytes) as it may be printed on a terminal: control
// characters, C1 controls, bytes that are not UTF-8 and the backslash are written as C escapes
// ("\n", "\033", "\\"), as `ls -b` does; every other character stays as it is. A name can then
// neither move the cursor nor change the terminal, and it still reads back unambiguously. On
// Windows, where the backslash separates the folders of a path and no name holds one, it stays
// as it is too.
std::string PrintableName(std::string_view name);

} // namespace qx::solver
