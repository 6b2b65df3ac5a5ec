#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qx::solver {

// The right to build the table file `name` of a cache folder, that many runs of qx-solve may
// share: an flock on a lock file of its own beside it (.NAME without ".tbl", then ".lock"),
// which the system lets go of when the holder ends, however it ends. Held until destroyed.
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
    TableLock(int descriptor, bool held) : FDescriptor(descriptor), FHeld(held) {}

    int FDescriptor = -1; // the open lock file, -1 for none
    bool FHeld = false;
};

} // namespace qx::solver
