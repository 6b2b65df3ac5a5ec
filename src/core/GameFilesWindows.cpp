#include "ByteSource.h"
#include "GameFiles.h"
#include "Records.h"
#include "SavedGame.h"

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <windows.h>

namespace qx {

namespace {

// An open file, closed when it goes.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : FHandle(handle) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& other) noexcept
        : FHandle(std::exchange(other.FHandle, INVALID_HANDLE_VALUE)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            Close();
            FHandle = std::exchange(other.FHandle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }

    HANDLE Get() const { return FHandle; }
    bool IsOpen() const { return FHandle != INVALID_HANDLE_VALUE; }
    bool Close() {
        if (!IsOpen()) {
            return true;
        }
        return CloseHandle(std::exchange(FHandle, INVALID_HANDLE_VALUE)) != FALSE;
    }

private:
    HANDLE FHandle;
};

// ReadFile and WriteFile take at most a DWORD of bytes at a time.
constexpr std::size_t MostBytesAtOnce = std::size_t{1} << 30;

ByteSource HandleSource(HANDLE file) {
    return [file](std::span<std::uint8_t> buffer) -> std::int64_t {
        DWORD got = 0;
        const auto want = static_cast<DWORD>(std::min(buffer.size(), MostBytesAtOnce));
        if (ReadFile(file, buffer.data(), want, &got, nullptr) == FALSE) {
            return -1;
        }
        return static_cast<std::int64_t>(got);
    };
}

// A file to read, or none when it cannot be opened (a folder cannot: it would need backup
// semantics). Other programs may go on reading and writing it meanwhile, as they may while the
// game has it open.
FileHandle OpenForReading(const std::filesystem::path& path) {
    return FileHandle(CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto want = static_cast<DWORD>(std::min(bytes.size(), MostBytesAtOnce));
        if (WriteFile(file, bytes.data(), want, &written, nullptr) == FALSE || written == 0) {
            return false;
        }
        bytes = bytes.subspan(written);
    }
    return true;
}

bool RewindAndTruncate(HANDLE file, std::uint64_t size) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != FALSE &&
           SetEndOfFile(file) != FALSE;
}

bool Rewind(HANDLE file) {
    const LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != FALSE;
}

bool Exists(const std::filesystem::path& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A name beside `target` that no file has yet, made from the target's and `ending`.
std::filesystem::path NameBeside(const std::filesystem::path& target, std::wstring_view ending) {
    static constexpr std::wstring_view Letters =
        L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, Letters.size() - 1);
    std::wstring suffix = L".";
    for (int i = 0; i < 6; ++i) {
        suffix += Letters[letter(random)];
    }
    suffix += ending;
    std::filesystem::path name = target;
    name += suffix;
    return name;
}

// A new file beside `target`, open to no one else. Leaves the reason in GetLastError() and
// gives no file when none can be made.
FileHandle CreateTemporaryBeside(const std::filesystem::path& target,
                                 std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = NameBeside(target, L"");
        FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.IsOpen() || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return FileHandle();
}

// Puts `temporary` in the place of the existing `target`, which keeps its attributes and
// permissions. The former file is kept under a name of its own until the new one stands in its
// place, since a replace that fails half-way may have moved it aside; it is put back then.
bool ReplaceExisting(const std::filesystem::path& target, const std::filesystem::path& temporary) {
    const std::filesystem::path backup = NameBeside(target, L"~");
    if (ReplaceFileW(target.c_str(), temporary.c_str(), backup.c_str(), 0, nullptr, nullptr) !=
        FALSE) {
        static_cast<void>(DeleteFileW(backup.c_str()));
        return true;
    }
    if (!Exists(target) && Exists(backup)) {
        static_cast<void>(MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH));
    }
    static_cast<void>(DeleteFileW(temporary.c_str()));
    return false;
}

// Writes `bytes` over the file at `target` in place, for a folder that takes no new file. A
// former file's bytes are put back when the new ones cannot all be written.
bool WriteInPlace(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                  bool exists) {
    if (!exists) {
        FileHandle file(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsOpen()) {
            return false;
        }
        if (WriteAll(file.Get(), bytes) && FlushFileBuffers(file.Get()) != FALSE && file.Close()) {
            return true;
        }
        file.Close();
        static_cast<void>(DeleteFileW(target.c_str()));
        return false;
    }

    FileHandle file(CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::vector<std::uint8_t> former;
    const bool kept =
        file.IsOpen() &&
        AppendUpTo(HandleSource(file.Get()), former, std::numeric_limits<std::uint64_t>::max()) &&
        Rewind(file.Get());
    if (!kept) {
        // A file that may be written but not read has no former bytes to put back.
        file.Close();
        file = FileHandle(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        return file.IsOpen() && WriteAll(file.Get(), bytes) &&
               FlushFileBuffers(file.Get()) != FALSE && file.Close();
    }
    if (WriteAll(file.Get(), bytes) && RewindAndTruncate(file.Get(), bytes.size()) &&
        FlushFileBuffers(file.Get()) != FALSE) {
        return file.Close();
    }
    // The former bytes go back where they stood, in clusters the file already had.
    if (Rewind(file.Get())) {
        static_cast<void>(WriteAll(file.Get(), former));
    }
    static_cast<void>(RewindAndTruncate(file.Get(), former.size()));
    static_cast<void>(FlushFileBuffers(file.Get()));
    return false;
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadSavedGameFile(const std::filesystem::path& path) {
    const FileHandle file = OpenForReading(path);
    if (!file.IsOpen()) {
        return std::nullopt;
    }
    LARGE_INTEGER size{};
    const std::uint64_t sizeHint =
        GetFileType(file.Get()) == FILE_TYPE_DISK && GetFileSizeEx(file.Get(), &size) != FALSE
            ? static_cast<std::uint64_t>(size.QuadPart)
            : 0;
    return ReadSavedGameBytes(HandleSource(file.Get()), sizeHint);
}

std::optional<std::vector<std::uint8_t>> ReadRecordsFile(const std::filesystem::path& path) {
    const FileHandle file = OpenForReading(path);
    if (!file.IsOpen()) {
        return std::nullopt;
    }
    return ReadRecordsBytes(HandleSource(file.Get()));
}

bool WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return false;
    }

    std::filesystem::path temporary;
    FileHandle file = CreateTemporaryBeside(path, temporary);
    if (!file.IsOpen()) {
        // As a plain create-and-write would, a writable file in a folder that takes no new
        // files is still written.
        return GetLastError() == ERROR_ACCESS_DENIED && WriteInPlace(path, bytes, exists);
    }
    if (!WriteAll(file.Get(), bytes) || FlushFileBuffers(file.Get()) == FALSE || !file.Close()) {
        file.Close();
        static_cast<void>(DeleteFileW(temporary.c_str()));
        return false;
    }
    if (exists) {
        return ReplaceExisting(path, temporary);
    }
    const bool moved = MoveFileExW(temporary.c_str(), path.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!moved) {
        static_cast<void>(DeleteFileW(temporary.c_str()));
    }
    return moved;
}

} // namespace qx
