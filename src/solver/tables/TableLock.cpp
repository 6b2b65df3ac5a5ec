#include "tables/TableLock.h"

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

// Read access is enough for flock: a lock file made by another account of a shared folder
// serves too.
int OpenLockFile(const std::filesystem::path& folder, const std::string& name) {
    return ::open(TableLock::FileFor(folder, name).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
}

// False only while another holds the lock: a file system that cannot lock lets every run through,
// as if there were no locks.
bool Lock(int descriptor) {
    int result = 0;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 || errno != EWOULDBLOCK;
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
    if (descriptor >= 0 && !Lock(descriptor)) {
        ::close(descriptor);
        return std::nullopt;
    }
    return TableLock(descriptor);
}

TableLock TableLock::Take(const std::filesystem::path& folder, const std::string& name,
                          const std::function<void()>& waiting) {
    constexpr auto Pause = std::chrono::milliseconds(200);
    const int descriptor = OpenLockFile(folder, name);
    // Tried again and again rather than waited for in flock itself, so that the waiting can be
    // shown as it goes.
    while (descriptor >= 0 && !Lock(descriptor)) {
        if (waiting) {
            waiting();
        }
        std::this_thread::sleep_for(Pause);
    }
    return TableLock(descriptor);
}

TableLock::TableLock(TableLock&& other) noexcept
    : FDescriptor(std::exchange(other.FDescriptor, -1)) {}

TableLock& TableLock::operator=(TableLock&& other) noexcept {
    if (this != &other) {
        if (FDescriptor >= 0) {
            ::close(FDescriptor);
        }
        FDescriptor = std::exchange(other.FDescriptor, -1);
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
