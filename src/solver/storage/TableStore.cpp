#include "storage/TableStore.h"

#include "base/FreedMemory.h"
#include "storage/AbandonedFiles.h"
#include "storage/FileReplacement.h"
#include "storage/TableFile.h"
#include "storage/TableFileReading.h"
#include "storage/TableFileWriting.h"
#include "storage/TableLock.h"
#include "tables/TableBuilder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <numeric>
#include <stdexcept>
#include <system_error>

namespace qx::solver {

namespace {

double EntriesOf(const Shape& shape, std::span<const std::uint8_t> tiles) {
    return static_cast<double>(PlacementCount(shape.CellCount(), static_cast<int>(tiles.size())));
}

StoreNote NoteOf(StoreNote::Kind what, std::filesystem::path path = {}, int error = 0) {
    StoreNote note;
    note.What = what;
    note.Path = std::move(path);
    note.Error = error;
    return note;
}

// Entries take three bits or four: at least this many bytes.
std::size_t LeastBytesOf(const Shape& shape, std::span<const std::uint8_t> tiles) {
    return PatternTable::PackedSize(shape, static_cast<int>(tiles.size()), 3);
}

} // namespace

TableStore::TableStore(TableFolders folders, NoteSink notes, WorkSink work, WorkerPool* pool,
                       std::size_t budget, StopToken stop)
    : FFolders(std::move(folders)), FNotes(std::move(notes)), FWork(std::move(work)), FPool(pool),
      FBudget(budget), FStop(stop) {}

TableStore::~TableStore() = default;

bool TableStore::Ready(const TableSet& set) {
    const std::lock_guard lock(FMutex);
    return std::ranges::all_of(set.Layout.Patterns, [&](const std::vector<std::uint8_t>& tiles) {
        return Find(set.Board, tiles) != nullptr || OnDisk(set.Board, tiles);
    });
}

bool TableStore::Keeps() {
    const std::lock_guard lock(FMutex);
    return CacheUsable() && !FWriteFailed;
}

void TableStore::Want(const TableSet& set) {
    const std::lock_guard lock(FMutex);
    // A search may ask for the same set many times, one for each piece of a large board.
    const bool noted = std::ranges::any_of(FWanted, [&set](const TableSet& wanted) {
        return wanted.Board == set.Board && wanted.Layout.Patterns == set.Layout.Patterns;
    });
    if (!noted) {
        FWanted.push_back(set);
    }
}

void TableStore::BuildWanted(const std::function<void()>& claimed) {
    const std::lock_guard lock(FMutex);
    std::vector<TableSet> wanted;
    wanted.swap(FWanted);
    // Every lock before any build: a table that this run is to build is never started by another
    // run meanwhile, and the caller may say that the builds are under way.
    std::vector<std::vector<Claimed>> claims;
    claims.reserve(wanted.size());
    for (const TableSet& set : wanted) {
        claims.push_back(Claim(set));
    }
    if (claimed) {
        claimed();
    }
    for (std::size_t n = 0; n < wanted.size(); ++n) {
        BuildClaimed(wanted[n], claims[n]);
    }
}

std::vector<TableSet> TableStore::HandOverWanted() {
    const std::lock_guard lock(FMutex);
    std::vector<TableSet> wanted;
    wanted.swap(FWanted);
    std::vector<TableSet> handed;
    if (wanted.empty() || !CacheUsable() || FWriteFailed) {
        return handed;
    }
    const auto handedAlready = [&handed](const Shape& board,
                                         const std::vector<std::uint8_t>& tiles) {
        return std::ranges::any_of(handed, [&](const TableSet& set) {
            return set.Board == board &&
                   std::ranges::find(set.Layout.Patterns, tiles) != set.Layout.Patterns.end();
        });
    };
    for (const TableSet& set : wanted) {
        TableSet missing{set.Board, {}, set.Which};
        for (const std::size_t place : MissingFrom(set)) {
            const std::vector<std::uint8_t>& tiles = set.Layout.Patterns[place];
            // Taken and let go at once: the process that builds takes it again.
            if (!handedAlready(set.Board, tiles) &&
                TableLock::TryTake(*FFolders.Cache, TableFileName(set.Board, tiles))) {
                missing.Layout.Patterns.push_back(tiles);
            }
        }
        if (!missing.Layout.Patterns.empty()) {
            handed.push_back(std::move(missing));
        }
    }
    return handed;
}

bool TableStore::WantFiles(std::span<const std::string> files) {
    static const std::vector<TableSet> known = EverySearchSet();
    std::vector<TableSet> sets;
    for (const std::string& file : files) {
        const TableSet* of = nullptr;
        const std::vector<std::uint8_t>* tiles = nullptr;
        for (const TableSet& set : known) {
            for (const std::vector<std::uint8_t>& pattern : set.Layout.Patterns) {
                if (of == nullptr && TableFileName(set.Board, pattern) == file) {
                    of = &set;
                    tiles = &pattern;
                }
            }
        }
        if (of == nullptr) {
            return false;
        }
        // The tables of one board and set together, as one build.
        const auto same = std::ranges::find_if(sets, [of](const TableSet& set) {
            return set.Board == of->Board && set.Which == of->Which;
        });
        if (same != sets.end()) {
            same->Layout.Patterns.push_back(*tiles);
        } else {
            sets.push_back({of->Board, {{*tiles}, {}}, of->Which});
        }
    }
    const std::lock_guard lock(FMutex);
    FWanted.insert(FWanted.end(), sets.begin(), sets.end());
    return true;
}

std::vector<TableLease> TableStore::TablesFor(const TableSet& set) {
    const std::lock_guard lock(FMutex);
    return Acquire(set);
}

std::size_t TableStore::HeldBytes() const {
    const std::lock_guard lock(FMutex);
    return Bytes();
}

std::size_t TableStore::Bytes() const {
    return std::accumulate(
        FHeld.begin(), FHeld.end(), std::size_t{0},
        [](std::size_t sum, const Held& held) { return sum + held.Table->Packed().size(); });
}

TableStore::Held* TableStore::Find(const Shape& shape, std::span<const std::uint8_t> tiles) {
    for (Held& held : FHeld) {
        if (held.Table->BoardShape() == shape && std::ranges::equal(held.Table->Tiles(), tiles)) {
            return &held;
        }
    }
    return nullptr;
}

std::vector<TableLease> TableStore::Acquire(const TableSet& set) {
    ++FUses;
    std::vector<std::size_t> missing;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < set.Layout.Patterns.size(); ++i) {
        const std::vector<std::uint8_t>& tiles = set.Layout.Patterns[i];
        if (Held* held = Find(set.Board, tiles); held != nullptr) {
            held->LastUse = FUses;
        } else {
            missing.push_back(i);
            bytes += LeastBytesOf(set.Board, tiles);
        }
    }
    if (!missing.empty()) {
        MakeRoom(bytes);
        std::vector<PatternTable> made = LoadOrBuild(set, missing);
        std::ranges::transform(made, std::back_inserter(FHeld), [this](PatternTable& table) {
            return Held{std::make_shared<const PatternTable>(std::move(table)), FUses};
        });
    }
    std::vector<TableLease> tables;
    tables.reserve(set.Layout.Patterns.size());
    std::ranges::transform(set.Layout.Patterns, std::back_inserter(tables),
                           [&](const auto& tiles) { return Find(set.Board, tiles)->Table; });
    return tables;
}

// Lets go of the tables used longest ago that no lease holds, until `bytes` more fit within
// the budget; never of a table the current request uses. Refuses the request when they cannot.
void TableStore::MakeRoom(std::size_t bytes) {
    while (Bytes() + bytes > FBudget) {
        const auto free = [this](const Held& held) {
            return held.LastUse != FUses && held.Table.use_count() == 1;
        };
        auto oldest = FHeld.end();
        for (auto held = FHeld.begin(); held != FHeld.end(); ++held) {
            if (free(*held) && (oldest == FHeld.end() || held->LastUse < oldest->LastUse)) {
                oldest = held;
            }
        }
        if (oldest == FHeld.end()) {
            throw std::length_error("search tables beyond the memory budget");
        }
        FHeld.erase(oldest);
    }
}

void TableStore::Report(const StoreNote& note) const {
    if (FNotes) {
        FNotes(note);
    }
}

void TableStore::Tell(const TableWork& work) const {
    if (FWork) {
        FWork(work);
    }
}

// The cache is tried once, before any table is read from it or written to it, so that a folder
// that cannot serve gives one note that names it rather than one per table.
bool TableStore::CacheUsable() {
    if (FCacheUsable) {
        return *FCacheUsable;
    }
    FCacheUsable = false;
    if (!FFolders.Cache) {
        return false;
    }
    const std::filesystem::path& folder = *FFolders.Cache;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Something other than a folder in its place is told like one on the way to it.
    int failure = error == std::errc::file_exists ? ENOTDIR : error.value();
    if (failure == 0) {
        failure = FolderAccess(folder);
    }
    if (failure != 0) {
        Report(NoteOf(StoreNote::Kind::CacheUnusable, folder, failure));
        return false;
    }
    RemoveAbandonedFiles(folder);
    FCacheUsable = true;
    return true;
}

bool TableStore::OnDisk(const Shape& shape, std::span<const std::uint8_t> tiles) {
    const std::string name = TableFileName(shape, tiles);
    const auto holds = [&](const std::filesystem::path& folder) {
        std::error_code ignored;
        return std::filesystem::is_regular_file(folder / name, ignored);
    };
    return (FFolders.Installed && holds(*FFolders.Installed)) ||
           (CacheUsable() && holds(*FFolders.Cache));
}

// The table from the installed folder, else from the cache; a file that is there but cannot be
// used is told.
std::optional<PatternTable> TableStore::Load(const Shape& shape,
                                             std::span<const std::uint8_t> tiles) {
    const std::string name = TableFileName(shape, tiles);
    const auto from = [&](const std::filesystem::path& folder, bool installed) {
        TableLoading loading = LoadTableFile(folder / name, shape, tiles);
        if (loading.Unusable()) {
            StoreNote note = NoteOf(StoreNote::Kind::TableUnusable, folder / name, loading.Error);
            note.Fault = loading.Fault;
            note.Installed = installed;
            Report(note);
        }
        return std::move(loading.Table);
    };
    std::optional<PatternTable> table;
    if (FFolders.Installed) {
        table = from(*FFolders.Installed, true);
    }
    if (!table && CacheUsable()) {
        table = from(*FFolders.Cache, false);
    }
    return table;
}

std::vector<PatternTable> TableStore::LoadOrBuild(const TableSet& set,
                                                  const std::vector<std::size_t>& wanted) {
    std::vector<std::optional<PatternTable>> tables(wanted.size());
    std::vector<std::size_t> missing;
    for (std::size_t n = 0; n < wanted.size(); ++n) {
        tables[n] = Load(set.Board, set.Layout.Patterns[wanted[n]]);
        if (!tables[n]) {
            missing.push_back(n);
        }
    }
    if (!missing.empty() && !FFolders.Cache && !FToldNoFolder) {
        FToldNoFolder = true;
        Report(NoteOf(StoreNote::Kind::NoCacheFolder));
    }
    std::vector<std::size_t> places;
    std::ranges::transform(missing, std::back_inserter(places),
                           [&](std::size_t n) { return wanted[n]; });
    std::vector<PatternTable> built = Build(set, places);
    for (std::size_t m = 0; m < missing.size(); ++m) {
        tables[missing[m]] = std::move(built[m]);
    }
    std::vector<PatternTable> ready(tables.size());
    std::transform(std::make_move_iterator(tables.begin()), std::make_move_iterator(tables.end()),
                   ready.begin(),
                   [](std::optional<PatternTable>&& table) { return std::move(table).value(); });
    return ready;
}

std::vector<std::size_t> TableStore::MissingFrom(const TableSet& set) {
    std::vector<std::size_t> missing;
    for (std::size_t place = 0; place < set.Layout.Patterns.size(); ++place) {
        const std::vector<std::uint8_t>& tiles = set.Layout.Patterns[place];
        if (Find(set.Board, tiles) == nullptr && !OnDisk(set.Board, tiles)) {
            missing.push_back(place);
        }
    }
    return missing;
}

// The tables of `set` at `missing`, their places in its layout, for a search, one after another,
// each shared among the workers: a build needs far more memory than the table it makes. The
// share told is that of all their entries. Each is built under its lock (TableLock), so that
// another run that needs it waits for its file rather than building it too; another run may have
// written it since the folders were looked in. While another run holds the lock, the wait is
// told, with the share the other publishes.
std::vector<PatternTable> TableStore::Build(const TableSet& set,
                                            const std::vector<std::size_t>& missing) {
    const Shape& shape = set.Board;
    const auto tilesAt = [&](std::size_t place) -> const std::vector<std::uint8_t>& {
        return set.Layout.Patterns[place];
    };
    const double total =
        std::accumulate(missing.begin(), missing.end(), 0.0, [&](double sum, std::size_t place) {
            return sum + EntriesOf(shape, tilesAt(place));
        });
    std::vector<PatternTable> made;
    made.reserve(missing.size());
    double done = 0;
    bool built = false;
    bool waited = false;
    for (const std::size_t place : missing) {
        const std::vector<std::uint8_t>& tiles = tilesAt(place);
        const std::string name = TableFileName(shape, tiles);
        const double entries = EntriesOf(shape, tiles);
        std::optional<TableLock> lock;
        std::optional<PatternTable> table;
        if (CacheUsable()) {
            lock = TableLock::Take(*FFolders.Cache, name, [&] {
                waited = true;
                TableWork work{shape, set.Which, TableWork::Doing::Waiting};
                if (const std::optional<double> share =
                        TableLock::PublishedShare(*FFolders.Cache, name)) {
                    work.Share = (done + *share * entries) / total;
                    work.ShareKnown = true;
                }
                Tell(work);
            });
            table = LoadTableFile(*FFolders.Cache / name, shape, tiles).Table;
        }
        if (!table) {
            table = BuildAndWrite(shape, tiles, lock ? &*lock : nullptr, [&](double share) {
                Tell({shape, set.Which, TableWork::Doing::Building,
                      (done + share * entries) / total});
            });
            built = true;
        }
        made.push_back(std::move(*table));
        done += entries;
    }
    // One wait, however many of the tables it took: its end is told once, so that its line keeps
    // the time since it began.
    if (waited) {
        Tell({shape, set.Which, TableWork::Doing::Waiting, 0, true});
    }
    if (built) {
        Tell({shape, set.Which, TableWork::Doing::Building, 1, true});
    }
    return made;
}

// Takes the lock of each table of `set` that is in no folder, for a build for later runs, where no
// other run holds it: a table that another run builds is left to it. None once the cache cannot
// keep what is built.
std::vector<TableStore::Claimed> TableStore::Claim(const TableSet& set) {
    std::vector<Claimed> claims;
    if (!CacheUsable() || FWriteFailed) {
        return claims;
    }
    for (const std::size_t place : MissingFrom(set)) {
        const std::vector<std::uint8_t>& tiles = set.Layout.Patterns[place];
        std::optional<TableLock> lock =
            TableLock::TryTake(*FFolders.Cache, TableFileName(set.Board, tiles));
        // Another run may have written it since the folders were looked in.
        if (lock && !OnDisk(set.Board, tiles)) {
            claims.push_back({place, std::move(*lock)});
        }
    }
    return claims;
}

// The tables of `claims`, of `set`, built for later runs and written, not held, one after another;
// each lock is let go once its table is written.
void TableStore::BuildClaimed(const TableSet& set, std::vector<Claimed>& claims) {
    const Shape& shape = set.Board;
    const double total =
        std::accumulate(claims.begin(), claims.end(), 0.0, [&](double sum, const Claimed& claim) {
            return sum + EntriesOf(shape, set.Layout.Patterns[claim.Place]);
        });
    double done = 0;
    bool built = false;
    for (Claimed& claim : claims) {
        const TableLock lock = std::move(claim.Lock);
        // Once a table could not be written, what is built now could not be kept either.
        if (FWriteFailed) {
            break;
        }
        const std::vector<std::uint8_t>& tiles = set.Layout.Patterns[claim.Place];
        const double entries = EntriesOf(shape, tiles);
        // As much room as the table would take if it were held: the build's own memory comes on
        // top of what is held, as it does for a table built for a search.
        ++FUses;
        MakeRoom(LeastBytesOf(shape, tiles));
        BuildAndWrite(shape, tiles, &lock, [&](double share) {
            Tell({shape, set.Which, TableWork::Doing::Building, (done + share * entries) / total});
        });
        built = true;
        done += entries;
    }
    if (built) {
        Tell({shape, set.Which, TableWork::Doing::Building, 1, true});
    }
}

// Builds the table, telling `progress` how far it has come and publishing it under `lock`, when
// given, for the runs that wait for it; writes it to the cache when the cache can be used.
PatternTable TableStore::BuildAndWrite(const Shape& shape, std::span<const std::uint8_t> tiles,
                                       const TableLock* lock,
                                       const std::function<void(double share)>& progress) {
    // The share is published a thousandth at a time: a write of a few bytes each.
    constexpr double PublishedSteps = 1000;
    double published = -1;
    const auto tell = [&](double share) {
        progress(share);
        if (lock != nullptr && std::floor(share * PublishedSteps) > published) {
            published = std::floor(share * PublishedSteps);
            lock->Publish(share);
        }
    };
    tell(0);
    PatternTable table = BuildPatternTable(shape, tiles, tell, FPool, FStop);
    ReturnFreedMemory();
    if (!CacheUsable()) {
        return table;
    }
    const std::string name = TableFileName(shape, tiles);
    const int failure =
        WriteTableFile(*FFolders.Cache, name, EncodeTableHeader(table), table.Packed());
    if (failure != 0 && !FWriteFailed) {
        FWriteFailed = true;
        Report(NoteOf(StoreNote::Kind::WriteFailed, *FFolders.Cache, failure));
    }
    return table;
}

} // namespace qx::solver
