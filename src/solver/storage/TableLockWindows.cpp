// The table lock on Windows: LockFileEx over the whole lock file, which the system lets go of
// when its holder ends.
#include "storage/TableLock.h"

#include <windows.h>

namespace qx::solver {

namespace {

HANDLE HandleOf(std::intptr_t file) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a handle kept as the integer it is
    return reinterpret_cast<HANDLE>(file);
}

// Opened for writing where it may be, else for reading, which a lock needs no more than: a
// lock file that another account made in a folder they share serves too. Every other run may
// open it meanwhile.
HANDLE OpenLockFile(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path file = TableLock::FileFor(folder, name);
    constexpr DWORD Sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, Sharing, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        return CreateFileW(file.c_str(), GENERIC_READ, Sharing, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return handle;
}

enum class Locking { Taken, Busy, Impossible };

// The whole of the file's range, which no byte of it lies outside of, however long it grows.
constexpr DWORD WholeRange = MAXDWORD;

Locking Lock(HANDLE file) {
    OVERLAPPED start{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, WholeRange,
                   WholeRange, &start) != FALSE) {
        return Locking::Taken;
    }
    return GetLastError() == ERROR_LOCK_VIOLATION ? Locking::Busy : Locking::Impossible;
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

void TableLock::Close(LockFile file) {
    // Let go of at once: the system lets go of the locks of a closed handle only in its own
    // time.
    const HANDLE handle = HandleOf(file);
    OVERLAPPED start{};
    UnlockFileEx(handle, 0, WholeRange, WholeRange, &start);
    CloseHandle(handle);
}

} // namespace qx::solver
