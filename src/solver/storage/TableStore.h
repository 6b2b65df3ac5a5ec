// The pattern tables the searches ask for: read, or built, and held within a memory budget.
#pragma once

#include "base/Shape.h"
#include "base/StopToken.h"
#include "storage/StoreNote.h"
#include "storage/TableLock.h"
#include "storage/TableWork.h"
#include "tables/PatternTable.h"
#include "tables/TableSet.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qx::solver {

class WorkerPool;

// Where the tables are looked for.
struct TableFolders {
    // Tables installed with the program: read, never written.
    std::optional<std::filesystem::path> Installed;
    // The cache: read, and where the tables found nowhere are written once built.
    std::optional<std::filesystem::path> Cache;
};

// The pattern tables the searches ask for, a set at a time. Each table is read from the
// installed folder, else from the cache folder, else built and written to the cache. A file is
// used only when its header names the very table wanted and its payload matches its checksum;
// any other file is passed over with a note. When the cache cannot be made or used, or a table
// cannot be written to it, the tables live in memory only and one note says so.
//
// Several runs may share a cache: a table is built by one run at a time (TableLock), and a run
// that needs a table another is building waits for it, with the share of the build that the
// other publishes under the lock, and takes the other's file. The first time the cache is used,
// the temporary files that killed runs left there are removed.
//
// The tables held stay within a budget, MemoryBudget unless told otherwise: before more are
// read or built, the ones used longest ago that no lease holds go. A table stays alive while a
// lease on it is held, so a search never reads a table that is gone; a request whose tables do
// not fit beside the ones leased is refused (std::length_error). The layouts are chosen so that
// what one board needs at once fits the budget.
class TableStore {
public:
    static constexpr std::size_t MemoryBudget = std::size_t{64} << 20;

    // Told what the store has to say: a file it passes over, a folder it cannot use.
    using NoteSink = std::function<void(const StoreNote& note)>;
    // Told what the store is doing while it builds tables or waits for them.
    using WorkSink = std::function<void(const TableWork& work)>;

    // The tables are built by the workers of `pool`, or by the calling thread alone, and are
    // held within `budget` bytes. Once `stop` says stop, a build under way ends with
    // StopToken::Stopped.
    TableStore(TableFolders folders, NoteSink notes, WorkSink work = {}, WorkerPool* pool = nullptr,
               std::size_t budget = MemoryBudget, StopToken stop = {});
    TableStore(const TableStore&) = delete;
    TableStore& operator=(const TableStore&) = delete;
    ~TableStore();

    // Whether the tables of `set` are held, or have their files in a folder.
    bool Ready(const TableSet& set);

    // Whether tables built now will be there for the next run: the cache folder can be used, and
    // no table failed to be written there.
    bool Keeps();

    // Notes the tables of `set` to be built by BuildWanted, when the program has a moment.
    void Want(const TableSet& set);

    // Builds the tables noted by Want that are in no folder yet, and writes them to the cache, for
    // the next runs: they are not held. The lock of each is taken first, before any is built,
    // where no other run holds it (a table that another run builds is left to it); then
    // `claimed` is called, when given; then they are built one after another, each lock let go
    // once its table is written. Nothing is built once the cache cannot keep it.
    void BuildWanted(const std::function<void()>& claimed = {});

    // The tables noted by Want that are in no folder yet and that no other run is building, a
    // set for each set noted, with those tables alone; the notes go. For a build by another
    // process, which is told them by their file names (WantFiles).
    std::vector<TableSet> HandOverWanted();

    // Notes the tables of the table files named `files` to be built by BuildWanted. False, and
    // nothing noted, when one of them is no table that a search asks for (EverySearchSet).
    bool WantFiles(std::span<const std::string> files);

    // The tables of `set`, in the order of its layout, leased to the caller.
    std::vector<TableLease> TablesFor(const TableSet& set);

    // The bytes of the tables held now.
    std::size_t HeldBytes() const;

private:
    struct Held {
        TableLease Table; // leased while its use count is above one
        std::uint64_t LastUse = 0;
    };
    // A table wanted for later whose lock is held: the place of its tiles in the set's layout.
    struct Claimed {
        std::size_t Place = 0;
        TableLock Lock;
    };

    std::vector<TableLease> Acquire(const TableSet& set);
    Held* Find(const Shape& shape, std::span<const std::uint8_t> tiles);
    std::size_t Bytes() const;
    void MakeRoom(std::size_t bytes);
    std::vector<PatternTable> LoadOrBuild(const TableSet& set,
                                          const std::vector<std::size_t>& wanted);
    std::optional<PatternTable> Load(const Shape& shape, std::span<const std::uint8_t> tiles);
    bool OnDisk(const Shape& shape, std::span<const std::uint8_t> tiles);
    std::vector<std::size_t> MissingFrom(const TableSet& set);
    std::vector<PatternTable> Build(const TableSet& set, const std::vector<std::size_t>& missing);
    std::vector<Claimed> Claim(const TableSet& set);
    void BuildClaimed(const TableSet& set, std::vector<Claimed>& claims);
    PatternTable BuildAndWrite(const Shape& shape, std::span<const std::uint8_t> tiles,
                               const TableLock* lock,
                               const std::function<void(double share)>& progress);
    bool CacheUsable();
    void Report(const StoreNote& note) const;
    void Tell(const TableWork& work) const;

    TableFolders FFolders;
    NoteSink FNotes;
    WorkSink FWork;
    WorkerPool* FPool;
    std::size_t FBudget;
    StopToken FStop;
    std::optional<bool> FCacheUsable; // known once the cache folder has been tried
    bool FWriteFailed = false;        // a table could not be written to the cache: told once
    bool FToldNoFolder = false;
    mutable std::mutex FMutex; // one request at a time
    std::vector<Held> FHeld;
    std::vector<TableSet> FWanted;
    std::uint64_t FUses = 0; // requests so far; a table used by the current one is not let go
};

} // namespace qx::solver
