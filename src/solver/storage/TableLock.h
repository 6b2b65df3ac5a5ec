// The right to build one table file of a cache folder that several runs may share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qx::solver {

// The right to build the table file `name` of a cache folder, that many runs of qx-solve may
// share: an exclusive lock that the system holds on a lock file of its own beside it (.NAME
// without ".tbl", then ".lock") and lets go of when the holder ends, however it ends (on POSIX
// systems flock, TableLockPosix.cpp). Held until destroyed.
//
// The holder tells the runs that wait for it how far its build has come, in the lock file
// itself: its first bytes are the progress record (ProgressRecord), which the holder writes over
// and the waiting runs read; taking the lock and letting go of it empty the file, so a record is
// always the current holder's. No other file is made for it, and none is left behind. On
// Windows, where a locked range cannot be read through another handle, the lock is a range far
// past the record (LockFileEx of one byte at offset 2^40, say); the record is written with
// WriteFile at offset 0 (an OVERLAPPED offset), emptied with SetFilePointerEx and SetEndOfFile,
// and read with ReadFile by a handle opened with FILE_SHARE_READ | FILE_SHARE_WRITE |
// FILE_SHARE_DELETE.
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

    // Tells the waiting runs that the build under this lock has done `share` (0 to 1) of its
    // work. Nothing when the lock holds nothing or its file could be opened for reading only.
    void Publish(double share) const;
    // The share that the holder of the lock of table file `name` in `folder` last published;
    // nothing when it published none, or when the lock file cannot be read.
    static std::optional<double> PublishedShare(const std::filesystem::path& folder,
                                                const std::string& name);

    // The progress record of `share`: a fixed number of bytes, the share in millionths written
    // twice, so that a record read while it is being written over is seen to be torn.
    static std::string ProgressRecord(double share);
    // The share of the progress record `bytes`; nothing when they are none, or torn.
    static std::optional<double> ShareOfRecord(std::string_view bytes);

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
    // Writes `bytes` over the start of `file` (TableLockPosix.cpp).
    static void WriteAtStart(LockFile file, std::string_view bytes);
    // The first `count` bytes of the file at `path`, or fewer; nothing when it cannot be read.
    static std::optional<std::string> ReadStart(const std::filesystem::path& path,
                                                std::size_t count);

    LockFile FFile = NoFile;
    bool FHeld = false;
};

} // namespace qx::solver
