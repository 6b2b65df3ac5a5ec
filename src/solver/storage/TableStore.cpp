#include "storage/TableStore.h"

#include "base/PrintableName.h"
#include "base/SystemReason.h"
#include "storage/AbandonedFiles.h"
#include "tables/TableBuilder.h"
#include "storage/TableFile.h"
#include "storage/TableFileReading.h"
#include "storage/TableFileWriting.h"
#include "storage/TableLock.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <malloc.h>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace qx::solver {

namespace {

const std::string BuiltAgainNextTime =
    ": таблицы строятся только в памяти и при следующем запуске будут построены снова";

// Which of the sets of `shape` the tables of `patterns` belong to.
TableWork::Set SetOf(const Shape& shape, const std::vector<std::vector<std::uint8_t>>& patterns) {
    const std::optional<TableLayout> quick = QuickLayoutFor(shape);
    if (!quick) {
        return TableWork::Set::Only;
    }
    const bool allQuick =
        std::ranges::all_of(patterns, [&](const std::vector<std::uint8_t>& tiles) {
            return std::ranges::find(quick->Patterns, tiles) != quick->Patterns.end();
        });
    return allQuick ? TableWork::Set::Quick : TableWork::Set::Full;
}

double EntriesOf(const Shape& shape, std::span<const std::uint8_t> tiles) {
    return static_cast<double>(PlacementCount(shape.CellCount(), static_cast<int>(tiles.size())));
}

// Entries take three bits or four: at least this many bytes.
std::size_t LeastBytesOf(const Shape& shape, std::span<const std::uint8_t> tiles) {
    return PatternTable::PackedSize(shape, static_cast<int>(tiles.size()), 3);
}

} // namespace

TableStore::TableStore(TableFolders folders, NoteSink notes, WorkSink work, WorkerPool* pool,
                       std::size_t budget)
    : FFolders(std::move(folders)), FNotes(std::move(notes)), FWork(std::move(work)), FPool(pool),
      FBudget(budget) {}

TableStore::~TableStore() = default;

bool TableStore::Ready(const Shape& shape, const TableLayout& layout) {
    const std::lock_guard lock(FMutex);
    return std::ranges::all_of(layout.Patterns, [&](const std::vector<std::uint8_t>& tiles) {
        return Find(shape, tiles) != nullptr || OnDisk(shape, tiles);
    });
}

bool TableStore::Keeps() {
    const std::lock_guard lock(FMutex);
    return CacheUsable() && !FWriteFailed;
}

void TableStore::Want(const Shape& shape, const TableLayout& layout) {
    const std::lock_guard lock(FMutex);
    FWanted.emplace_back(shape, layout);
}

void TableStore::BuildWanted() {
    std::vector<std::pair<Shape, TableLayout>> wanted;
    {
        const std::lock_guard lock(FMutex);
        wanted.swap(FWanted);
    }
    for (const auto& [shape, layout] : wanted) {
        const std::lock_guard lock(FMutex);
        BuildForLater(shape, layout);
    }
}

std::vector<TableLease>
TableStore::TablesFor(const Shape& shape, const std::vector<std::vector<std::uint8_t>>& patterns) {
    const std::lock_guard lock(FMutex);
    return Acquire(shape, patterns);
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

std::vector<TableLease>
TableStore::Acquire(const Shape& shape, const std::vector<std::vector<std::uint8_t>>& patterns) {
    ++FUses;
    std::vector<std::vector<std::uint8_t>> missing;
    std::size_t bytes = 0;
    for (const auto& pattern : patterns) {
        if (Held* held = Find(shape, pattern); held != nullptr) {
            held->LastUse = FUses;
        } else {
            missing.push_back(pattern);
            bytes += LeastBytesOf(shape, pattern);
        }
    }
    if (!missing.empty()) {
        MakeRoom(bytes);
        std::vector<PatternTable> made = LoadOrBuild(shape, missing);
        std::ranges::transform(made, std::back_inserter(FHeld), [this](PatternTable& table) {
            return Held{std::make_shared<const PatternTable>(std::move(table)), FUses};
        });
    }
    std::vector<TableLease> tables;
    tables.reserve(patterns.size());
    std::ranges::transform(patterns, std::back_inserter(tables),
                           [&](const auto& pattern) { return Find(shape, pattern)->Table; });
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

void TableStore::Note(const std::string& note) {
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
    if (failure == 0 && ::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        Note("папка кэша " + PrintableName(folder.string()) + " недоступна (" +
             SystemReason(failure) + ")" + BuiltAgainNextTime);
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
    const auto from = [&](const std::filesystem::path& folder, const char* instead) {
        TableLoading loading = LoadTableFile(folder / name, shape, tiles);
        if (!loading.Problem.empty()) {
            Note("таблица " + PrintableName((folder / name).string()) + " не годится (" +
                 loading.Problem + "): " + instead);
        }
        return std::move(loading.Table);
    };
    std::optional<PatternTable> table;
    if (FFolders.Installed) {
        table = from(*FFolders.Installed, "вместо неё используется кэш");
    }
    if (!table && CacheUsable()) {
        table = from(*FFolders.Cache, "она будет построена заново");
    }
    return table;
}

std::vector<PatternTable>
TableStore::LoadOrBuild(const Shape& shape,
                        const std::vector<std::vector<std::uint8_t>>& patterns) {
    std::vector<std::optional<PatternTable>> tables(patterns.size());
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        tables[i] = Load(shape, patterns[i]);
        if (!tables[i]) {
            missing.push_back(i);
        }
    }
    if (!missing.empty() && !FFolders.Cache && !FToldNoFolder) {
        FToldNoFolder = true;
        Note("папка кэша не найдена (не заданы XDG_CACHE_HOME и HOME)" + BuiltAgainNextTime);
    }

    // One table after another, each shared among the workers: a build needs far more memory
    // than the table it makes. The share told is that of all their entries.
    const TableWork::Set set = SetOf(shape, patterns);
    const double total =
        std::accumulate(missing.begin(), missing.end(), 0.0, [&](double sum, std::size_t i) {
            return sum + EntriesOf(shape, patterns[i]);
        });
    double done = 0;
    bool built = false;
    for (const std::size_t i : missing) {
        const double entries = EntriesOf(shape, patterns[i]);
        const auto progress = [&](double share) {
            Tell({shape, set, TableWork::Doing::Building, (done + share * entries) / total});
        };
        // Held until the table is built and written, so that another run that needs it waits
        // for its file rather than building it too.
        std::optional<TableLock> lock;
        if (CacheUsable()) {
            const std::string name = TableFileName(shape, patterns[i]);
            bool waited = false;
            lock = TableLock::Take(*FFolders.Cache, name, [&] {
                waited = true;
                Tell({shape, set, TableWork::Doing::Waiting});
            });
            if (waited) {
                Tell({shape, set, TableWork::Doing::Waiting, 0, true});
            }
            // Another run may have written it since the cache was looked in.
            tables[i] = LoadTableFile(*FFolders.Cache / name, shape, patterns[i]).Table;
        }
        if (!tables[i]) {
            tables[i] = BuildAndWrite(shape, patterns[i], progress);
            built = true;
        }
        done += entries;
    }
    if (built) {
        Tell({shape, set, TableWork::Doing::Building, 1, true});
    }

    std::vector<PatternTable> ready(tables.size());
    std::transform(std::make_move_iterator(tables.begin()), std::make_move_iterator(tables.end()),
                   ready.begin(),
                   [](std::optional<PatternTable>&& table) { return std::move(table).value(); });
    return ready;
}

void TableStore::BuildForLater(const Shape& shape, const TableLayout& layout) {
    std::vector<const std::vector<std::uint8_t>*> missing;
    for (const auto& tiles : layout.Patterns) {
        if (Find(shape, tiles) == nullptr && !OnDisk(shape, tiles)) {
            missing.push_back(&tiles);
        }
    }
    const TableWork::Set set = SetOf(shape, layout.Patterns);
    const double total = std::accumulate(missing.begin(), missing.end(), 0.0,
                                         [&](double sum, const std::vector<std::uint8_t>* tiles) {
                                             return sum + EntriesOf(shape, *tiles);
                                         });
    double done = 0;
    bool built = false;
    for (const std::vector<std::uint8_t>* tiles : missing) {
        // Once a table could not be written, what is built now could not be kept either.
        if (!CacheUsable() || FWriteFailed) {
            break;
        }
        const double entries = EntriesOf(shape, *tiles);
        // Taken, the lock keeps others from building the table; when another holds it, that
        // run builds it. Either may have written it since the folders were looked in.
        const std::optional<TableLock> lock =
            TableLock::TryTake(*FFolders.Cache, TableFileName(shape, *tiles));
        if (lock && !OnDisk(shape, *tiles)) {
            // As much room as the table would take if it were held: the build's own memory comes
            // on top of what is held, as it does for a table built for a search.
            ++FUses;
            MakeRoom(LeastBytesOf(shape, *tiles));
            BuildAndWrite(shape, *tiles, [&](double share) {
                Tell({shape, set, TableWork::Doing::Building, (done + share * entries) / total});
            });
            built = true;
        }
        done += entries;
    }
    if (built) {
        Tell({shape, set, TableWork::Doing::Building, 1, true});
    }
}

PatternTable TableStore::BuildAndWrite(const Shape& shape, std::span<const std::uint8_t> tiles,
                                       const std::function<void(double share)>& progress) {
    progress(0);
    PatternTable table = BuildPatternTable(shape, tiles, progress, FPool);
    // The build's many smaller blocks, freed by several threads, would otherwise stay with
    // their threads' heaps and add a dozen MiB to the peak of the next build.
    ::malloc_trim(0);
    if (!CacheUsable()) {
        return table;
    }
    const std::string name = TableFileName(shape, tiles);
    const int failure =
        WriteTableFile(*FFolders.Cache, name, EncodeTableHeader(table), table.Packed());
    if (failure != 0 && !FWriteFailed) {
        FWriteFailed = true;
        Note("не удалось записать таблицы в " + PrintableName(FFolders.Cache->string()) + " (" +
             SystemReason(failure) +
             "): они построены только в памяти и при следующем запуске будут построены снова");
    }
    return table;
}

} // namespace qx::solver
