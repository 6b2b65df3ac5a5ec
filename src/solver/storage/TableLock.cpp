#include "storage/TableLock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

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

std::filesystem::path TableLock::FileFor(const std::filesystem::path& folder,
                                         const std::string& name) {
    constexpr std::string_view Extension = ".tbl";
    std::string stem = name;
    if (stem.ends_with(Extension)) {
        stem.resize(stem.size() - Extension.size());
    }
    return folder / ("." + stem + ".lock");
}

std::optional<TableLock> TableLock::TryTake(const std::filesystem::path& folder,
                                            const std::string& name) {
    const int descriptor = OpenLockFile(folder, name);
    if (descriptor < 0) {
        return TableLock(-1, false);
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
    return TableLock(-1, false);
}

TableLock TableLock::Take(const std::filesystem::path& folder, const std::string& name,
                          const std::function<void()>& waiting) {
    constexpr auto Pause = std::chrono::milliseconds(200);
    for (;;) {
        if (std::optional<TableLock> lock = TryTake(folder, name)) {
            return std::move(*lock);
        }
        // Tried again and again rather than waited for in flock itself, so that the waiting
        // can be shown as it goes.
        if (waiting) {
            waiting();
        }
        std::this_thread::sleep_for(Pause);
    }
}

TableLock::TableLock(TableLock&& other) noexcept
    : FDescriptor(std::exchange(other.FDescriptor, -1)), FHeld(std::exchange(other.FHeld, false)) {}

TableLock& TableLock::operator=(TableLock&& other) noexcept {
    if (this != &other) {
        if (FDescriptor >= 0) {
            ::close(FDescriptor);
        }
        FDescriptor = std::exchange(other.FDescriptor, -1);
        FHeld = std::exchange(other.FHeld, false);
    }
    return *this;
}

TableLock::~TableLock() {
    // Closing the only descriptor of the open file lets go of the lock.
    if (FDescriptor >= 0) {
        ::close(FDescriptor);
    }
}

} // namespace qx::solver
