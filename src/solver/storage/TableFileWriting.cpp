/*
 * Puts a table file in place through ReplaceFile, creating the cache folder first, and recognises
 * the temporary names that such a write leaves in the folder while it runs.
 */
#include "storage/TableFileWriting.h"

#include "storage/FileReplacement.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

namespace qx::solver {

int WriteTableFile(const std::filesystem::path& folder, const std::string& name,
                   std::span<const std::uint8_t> header, std::span<const std::uint8_t> payload) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return error.value();
    }
    const std::array<std::span<const std::uint8_t>, 2> parts{header, payload};
    return ReplaceFile(folder, name, parts);
}

std::optional<std::string> TemporaryTableFileOf(std::string_view file) {
    constexpr std::string_view Extension = ".tbl";
    // "." NAME "." and the unique letters, NAME ending in the extension.
    const std::size_t least = 1 + Extension.size() + 1 + UniqueLetterCount;
    // A file of exactly `least` characters would have nothing before ".tbl", so it is refused as
    // well. The check also keeps the index arithmetic below from wrapping.
    if (file.size() <= least || file.front() != '.') {
        return std::nullopt;
    }
    const std::string_view unique = file.substr(file.size() - UniqueLetterCount);
    // Drops the leading dot, the dot before the letters and the letters: ".4x4-1.2.tbl." plus the
    // letters gives "4x4-1.2.tbl".
    const std::string_view name = file.substr(1, file.size() - UniqueLetterCount - 2);
    const bool alphanumeric = std::ranges::all_of(
        unique, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    if (!alphanumeric || file[file.size() - UniqueLetterCount - 1] != '.' ||
        !name.ends_with(Extension)) {
        return std::nullopt;
    }
    return std::string(name);
}

void RemoveUnfinishedTableFiles() {
    RemoveUnfinishedReplacements();
}

} // namespace qx::solver
