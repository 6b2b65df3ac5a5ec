#pragma once

#include "base/Shape.h"
#include "tables/PatternTable.h"
#include "tables/TableLayout.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qx::solver {

// What a program needs from its environment to find its cache.
struct CacheEnvironment {
    std::optional<std::string> XdgCacheHome;
    std::optional<std::string> Home;
};

// The folder of the tables: $XDG_CACHE_HOME/qx, else $HOME/.cache/qx. Relative or empty values
// are ignored, as the XDG base directory rules ask; nothing when neither gives a folder.
std::optional<std::filesystem::path> CacheFolder(const CacheEnvironment& environment);

class WorkerPool;

// The pattern tables the searches ask for, by board size and tiles. Each table is read from the
// cache folder, or built and written there on first use. A file is used only when its header
// names the very table wanted and its payload matches its checksum; any other file is rebuilt
// with a note. When the folder cannot be made or used, or a table cannot be written, the
// tables live in memory only and one note says so.
//
// The tables held stay within a budget, MemoryBudget unless told otherwise: before more are
// read or built, the ones used longest ago that no lease holds go. A table stays alive while a
// lease on it is held, so a search never reads a table that is gone; a request whose tables do
// not fit beside the ones leased is refused (std::length_error). The layouts are chosen so that
// what one board needs at once fits the budget.
class TableStore {
public:
    static constexpr std::size_t MemoryBudget = std::size_t{64} << 20;

    using NoteSink = std::function<void(const std::string& note)>;
    // Called during builds with the share of the tables being built that is done, from 0 to
    // 1, for the board they are for.
    using ProgressSink = std::function<void(const Shape& shape, double share)>;

    // The tables are built by the workers of `pool`, or by the calling thread alone, and are
    // held within `budget` bytes.
    TableStore(std::optional<std::filesystem::path> folder, NoteSink notes,
               ProgressSink progress = {}, WorkerPool* pool = nullptr,
               std::size_t budget = MemoryBudget);
    TableStore(const TableStore&) = delete;
    TableStore& operator=(const TableStore&) = delete;
    ~TableStore();

    // Whether the tables of `layout` are held, or have their files in the cache folder.
    bool Ready(const Shape& shape, const TableLayout& layout);

    // Whether tables built now will be there for the next run: the cache folder can be used.
    bool Keeps();

    // Notes the tables of `layout` to be built by BuildWanted, when the program has a moment.
    void Want(const Shape& shape, const TableLayout& layout);

    // Builds the tables noted by Want that are still missing, and writes them to the folder.
    void BuildWanted();

    // The tables of `patterns` on `shape`, in that order, leased to the caller.
    std::vector<TableLease> TablesFor(const Shape& shape,
                                      const std::vector<std::vector<std::uint8_t>>& patterns);

    // The bytes of the tables held now.
    std::size_t HeldBytes() const;

private:
    struct Held {
        std::shared_ptr<const PatternTable> Table; // leased while its use count is above one
        std::uint64_t LastUse = 0;
    };

    std::vector<TableLease> Acquire(const Shape& shape,
                                    const std::vector<std::vector<std::uint8_t>>& patterns);
    Held* Find(const Shape& shape, std::span<const std::uint8_t> tiles);
    std::size_t Bytes() const;
    void MakeRoom(std::size_t bytes);
    std::vector<PatternTable> LoadOrBuild(const Shape& shape,
                                          const std::vector<std::vector<std::uint8_t>>& patterns);
    bool FolderUsable();
    void Note(const std::string& note);
    void WriteToFolder(const PatternTable& table);

    std::optional<std::filesystem::path> FFolder;
    NoteSink FNotes;
    ProgressSink FProgress;
    WorkerPool* FPool;
    std::size_t FBudget;
    std::optional<bool> FFolderUsable; // known once the folder has been tried
    bool FToldUnwritable = false;
    mutable std::mutex FMutex; // one request at a time
    std::vector<Held> FHeld;
    std::vector<std::pair<Shape, TableLayout>> FWanted;
    std::uint64_t FUses = 0; // requests so far; a table used by the current one is not let go
};

} // namespace qx::solver
