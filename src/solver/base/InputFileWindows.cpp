// A file, or standard input, read on Windows through its handle.
#include "base/InputFile.h"
#include "base/SystemErrors.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <windows.h>

namespace qx::solver {

namespace {

HANDLE HandleOf(std::intptr_t file) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a handle kept as the integer it is
    return reinterpret_cast<HANDLE>(file);
}

std::intptr_t FileOf(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

// Other programs may go on reading, writing, renaming and removing the file meanwhile, as they
// may on POSIX systems: a table file is replaced under its readers. A folder opens too (with
// backup semantics), so that it is told as a folder rather than as a file denied.
HANDLE OpenForReading(const std::filesystem::path& path) {
    return CreateFileW(path.c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool IsFolder(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileType(file) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(file, &information) != FALSE &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// ReadFile takes at most a DWORD of bytes at a time.
constexpr std::size_t MostBytesAtOnce = std::size_t{1} << 30;

} // namespace

InputFile::InputFile(const std::filesystem::path& path) {
    const HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) {
        FOpenError = LastWindowsError();
        return;
    }
    FDescriptor = FileOf(file);
    FOwned = true;
}

InputFile InputFile::StandardInput() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // A program started without standard input has none: it reads as a closed descriptor does.
    if (input == nullptr || input == INVALID_HANDLE_VALUE) {
        return {NoFile, false, EBADF};
    }
    return {FileOf(input), false, 0};
}

InputFile::InputFile(InputFile&& other) noexcept
    : FDescriptor(std::exchange(other.FDescriptor, NoFile)),
      FOwned(std::exchange(other.FOwned, false)), FOpenError(other.FOpenError) {}

InputFile::~InputFile() {
    if (FOwned) {
        CloseHandle(HandleOf(FDescriptor));
    }
}

InputFile::Kind InputFile::Inspect() const {
    Kind kind;
    const HANDLE file = HandleOf(FDescriptor);
    // A pipe or a console has no size to tell.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        return kind;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(file, &information) == FALSE) {
        // Standard input may come without the right to read what the system says of it (Wine
        // gives a file redirected to a program so): it is read as a stream then, with no size
        // to expect.
        if (!FOwned) {
            return kind;
        }
        kind.Error = LastWindowsError();
        return kind;
    }
    kind.Folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!kind.Folder) {
        kind.Size = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32U) |
                    information.nFileSizeLow;
    }
    return kind;
}

qx::ByteSource InputFile::Source(int& error) const {
    return [file = HandleOf(FDescriptor), &error](std::span<std::uint8_t> buffer) -> std::int64_t {
        DWORD got = 0;
        const auto want = static_cast<DWORD>(std::min(buffer.size(), MostBytesAtOnce));
        if (ReadFile(file, buffer.data(), want, &got, nullptr) != FALSE) {
            error = 0;
            return static_cast<std::int64_t>(got);
        }
        const DWORD failure = GetLastError();
        // A pipe whose writer has closed it ends so.
        if (failure == ERROR_BROKEN_PIPE) {
            error = 0;
            return 0;
        }
        // A folder, opened as one, has no bytes to read: told as POSIX systems tell it.
        error = failure == ERROR_INVALID_FUNCTION && IsFolder(file) ? EISDIR
                                                                    : ErrnoOfWindowsError(failure);
        return -1;
    };
}

} // namespace qx::solver
