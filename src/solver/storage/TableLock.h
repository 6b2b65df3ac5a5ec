// The right to build one table file of a cache folder that several runs may share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qx::solver {

// The right to build the table file `name` of a cache folder, that many runs of qx-solve may
// share: an exclusive lock that the system holds on a lock file of its own beside it (.NAME
// without ".tbl", then ".lock") and lets go of when the holder ends, however it ends (on POSIX
// systems flock, TableLockPosix.cpp). Held until destroyed.
class TableLock {
public:
    // The lock, when no one else holds it; nothing when another does. A lock file that cannot
    // be opened or locked (a folder of another account, a file system without locks) gives a
    // lock that holds nothing (Held() is false): a build may go on under it, as without locks,
    // but it proves nothing about what other runs are doing.
    static std::optional<TableLock> TryTake(const std::filesystem::path& folder,
                                            const std::string& name);
    // The lock, once no one else holds it: while another does, `waiting` is called now and
    // then (about five times a second).
    static TableLock Take(const std::filesystem::path& folder, const std::string& name,
                          const std::function<void()>& waiting);

    // The lock file of table file `name` in `folder`.
    static std::filesystem::path FileFor(const std::filesystem::path& folder,
                                         const std::string& name);

    // Whether the lock is held indeed, rather than one that holds nothing.
    bool Held() const { return FHeld; }

    TableLock(TableLock&& other) noexcept;
    TableLock& operator=(TableLock&& other) noexcept;
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
    ~TableLock();

private:
    // The system's name of the open lock file (a descriptor, a handle); NoFile for none.
    using LockFile = std::intptr_t;
    static constexpr LockFile NoFile = -1;

    TableLock(LockFile file, bool held) : FFile(file), FHeld(held) {}
    // Closes `file`, which lets go of the lock.
    static void Close(LockFile file);

    LockFile FFile = NoFile;
    bool FHeld = false;
};

} // namespace qx::solver
