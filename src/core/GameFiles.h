#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

// The game's files on disk: reading a saved game and the records file, and writing either.
// One implementation a platform (POSIX, Windows) behind these functions.
namespace qx {

// The saved game at `path`: its header, then no more than that header announces, so that a
// forged header cannot make the load hold more than the file has, nor a file that never ends
// more than the game. Nothing when the file cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadSavedGameFile(const std::filesystem::path& path);

// The first RecordsReadLimit bytes of the records file at `path`, or nothing when it cannot be
// opened or read.
std::optional<std::vector<std::uint8_t>> ReadRecordsFile(const std::filesystem::path& path);

// Replaces the file at `path` with `bytes`. The new content goes to a temporary file beside it,
// written whole and flushed to the disk, that then takes the file's place, so a failure of any
// step leaves a former file byte for byte as it was, and is reported by false. Where no
// temporary file can be made beside it (a write-protected folder), a writable file is written in
// place.
bool WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace qx
