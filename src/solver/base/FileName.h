// File names as the command line gives them and the messages print them, as the system's paths.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qx::solver {

// The path of the file named `name`: on POSIX systems the bytes as they are (a name may be any
// bytes there); on Windows the UTF-16 of the UTF-8 `name`.
std::filesystem::path PathOfName(std::string_view name);

// The name of `path` as text: on POSIX systems its bytes; on Windows its UTF-8.
std::string NameOfPath(const std::filesystem::path& path);

} // namespace qx::solver
