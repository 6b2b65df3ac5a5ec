// The table lock on Windows: LockFileEx of one byte far past the end of the lock file, which the
// system lets go of when its holder ends. A locked range cannot be read or written through
// another handle, so the lock keeps off the start of the file, where the holder writes its
// progress record for the waiting runs to read.
#include "storage/TableLock.h"

#include <windows.h>

namespace qx::solver {

namespace {

HANDLE HandleOf(std::intptr_t file) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a handle kept as the integer it is
    return reinterpret_cast<HANDLE>(file);
}

// Every other run may open the lock file meanwhile, to take the lock, read the record, or remove
// the folder's files.
constexpr DWORD Sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opened for writing where it may be, else for reading, which a lock needs no more than: a
// lock file that another account made in a folder they share serves too.
HANDLE OpenLockFile(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path file = TableLock::FileFor(folder, name);
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, Sharing, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        return CreateFileW(file.c_str(), GENERIC_READ, Sharing, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return handle;
}

// The locked byte, at 2^40: a range may lie past a file's end, and no record comes near it.
constexpr DWORD LockedOffsetHigh = 1U << 8U;
constexpr DWORD LockedLength = 1;

OVERLAPPED LockedRange() {
    OVERLAPPED range{};
    range.Offset = 0;
    range.OffsetHigh = LockedOffsetHigh;
    return range;
}

enum class Locking { Taken, Busy, Impossible };

Locking Lock(HANDLE file) {
    OVERLAPPED range = LockedRange();
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, LockedLength, 0,
                   &range) != FALSE) {
        return Locking::Taken;
    }
    return GetLastError() == ERROR_LOCK_VIOLATION ? Locking::Busy : Locking::Impossible;
}

// The progress record goes, when the lock is taken and when it is let go, so that the record a
// waiting run reads is its holder's. A lock file open for reading only keeps what it has (its
// holder publishes nothing).
void EmptyRecord(HANDLE file) {
    LARGE_INTEGER start{};
    if (SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != FALSE) {
        static_cast<void>(SetEndOfFile(file));
    }
}

} // namespace

std::optional<TableLock> TableLock::TryTake(const std::filesystem::path& folder,
                                            const std::string& name) {
    const HANDLE file = OpenLockFile(folder, name);
    if (file == INVALID_HANDLE_VALUE) {
        return TableLock(NoFile, false);
    }
    switch (Lock(file)) {
    case Locking::Taken:
        EmptyRecord(file);
        return TableLock(reinterpret_cast<LockFile>(file), true);
    case Locking::Busy:
        CloseHandle(file);
        return std::nullopt;
    case Locking::Impossible:
        break;
    }
    CloseHandle(file);
    return TableLock(NoFile, false);
}

void TableLock::WriteAtStart(LockFile file, std::string_view bytes) {
    OVERLAPPED start{};
    DWORD written = 0;
    // A record not written leaves the waiting runs without a share to show, and nothing more.
    static_cast<void>(WriteFile(HandleOf(file), bytes.data(), static_cast<DWORD>(bytes.size()),
                                &written, &start));
}

std::optional<std::string> TableLock::ReadStart(const std::filesystem::path& path,
                                                std::size_t count) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, Sharing, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::string bytes(count, '\0');
    OVERLAPPED start{};
    DWORD got = 0;
    const bool read =
        ReadFile(file, bytes.data(), static_cast<DWORD>(count), &got, &start) != FALSE ||
        GetLastError() == ERROR_HANDLE_EOF;
    CloseHandle(file);
    if (!read) {
        return std::nullopt;
    }
    bytes.resize(got);
    return bytes;
}

void TableLock::Close(LockFile file) {
    const HANDLE handle = HandleOf(file);
    EmptyRecord(handle);
    // Let go of at once: the system lets go of the locks of a closed handle only in its own
    // time.
    OVERLAPPED range = LockedRange();
    UnlockFileEx(handle, 0, LockedLength, 0, &range);
    CloseHandle(handle);
}

} // namespace qx::solver
