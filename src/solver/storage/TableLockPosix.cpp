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

} // namespace

std::optional<TableLock> TableLock::TryTake(const std::filesystem::path& folder,
                                            const std::string& name) {
    const int descriptor = OpenLockFile(folder, name);
    if (descriptor < 0) {
        return TableLock(NoFile, false);
    }
    switch (Lock(descriptor)) {
    case Locking::Taken:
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

void TableLock::Close(LockFile file) {
    // Closing the only descriptor of the open file lets go of the lock.
    ::close(static_cast<int>(file));
}

} // namespace qx::solver
