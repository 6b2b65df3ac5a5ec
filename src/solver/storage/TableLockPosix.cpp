// The table lock on POSIX systems: flock, which the system lets go of when its holder ends.
#include "storage/TableLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qx::solver {

namespace {

// Opened for writing where it may be: where flock is carried out as a lock of the whole file
// (NFS), an exclusive lock needs a file open for writing. Read access is enough elsewhere, so a
// lock file that another account made in a folder they share serves too.
int OpenLockFile(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path file = TableLock::FileFor(folder, name);
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0 && errno == EACCES) {
        return ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    return descriptor;
}

enum class Locking { Taken, Busy, Impossible };

Locking Lock(int descriptor) {
    int result = 0;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        return Locking::Taken;
    }
    return errno == EWOULDBLOCK ? Locking::Busy : Locking::Impossible;
}

// The progress record goes, when the lock is taken and when it is let go, so that the record a
// waiting run reads is its holder's. A lock file open for reading only keeps what it has (its
// holder publishes nothing): only a holder killed before it let go leaves a record there.
void EmptyRecord(int descriptor) {
    const int emptied = ::ftruncate(descriptor, 0);
    static_cast<void>(emptied);
}

} // namespace

std::optional<TableLock> TableLock::TryTake(const std::filesystem::path& folder,
                                            const std::string& name) {
    const int descriptor = OpenLockFile(folder, name);
    if (descriptor < 0) {
        return TableLock(NoFile, false);
    }
    switch (Lock(descriptor)) {
    case Locking::Taken:
        EmptyRecord(descriptor);
        return TableLock(descriptor, true);
    case Locking::Busy:
        ::close(descriptor);
        return std::nullopt;
    case Locking::Impossible:
        break;
    }
    ::close(descriptor);
    return TableLock(NoFile, false);
}

void TableLock::WriteAtStart(LockFile file, std::string_view bytes) {
    ssize_t written = 0;
    do {
        written = ::pwrite(static_cast<int>(file), bytes.data(), bytes.size(), 0);
    } while (written < 0 && errno == EINTR);
    // A record not written leaves the waiting runs without a share to show, and nothing more.
}

std::optional<std::string> TableLock::ReadStart(const std::filesystem::path& path,
                                                std::size_t count) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    std::string bytes(count, '\0');
    ssize_t got = 0;
    do {
        got = ::pread(descriptor, bytes.data(), count, 0);
    } while (got < 0 && errno == EINTR);
    ::close(descriptor);
    if (got < 0) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

void TableLock::Close(LockFile file) {
    EmptyRecord(static_cast<int>(file));
    // Closing the only descriptor of the open file lets go of the lock.
    ::close(static_cast<int>(file));
}

} // namespace qx::solver
