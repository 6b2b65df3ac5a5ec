#include "tables/TableStore.h"

#include "base/SystemReason.h"
#include "tables/TableBuilder.h"
#include "tables/TableFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <malloc.h>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qx::solver {

namespace {

std::string FaultReason(TableFileFault fault) {
    switch (fault) {
    case TableFileFault::Truncated:
        return "файл обрезан";
    case TableFileFault::Foreign:
        return "это не файл таблицы qx-solve";
    case TableFileFault::OtherVersion:
        return "другая версия формата";
    case TableFileFault::OtherContents:
        return "таблица для другой доски или других фишек";
    case TableFileFault::Oversized:
        return "лишние байты после таблицы";
    case TableFileFault::Damaged:
        return "не сходится контрольная сумма";
    case TableFileFault::None:
        break;
    }
    return {};
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct Loading {
    std::optional<PatternTable> Table;
    std::string Problem; // why an existing file was not used; empty when there was none
};

Loading LoadTable(const std::filesystem::path& path, const Shape& shape,
                  std::span<const std::uint8_t> tiles) {
    Loading loading;
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        if (errno != ENOENT) {
            loading.Problem = "не удалось прочитать: " + SystemReason(errno);
        }
        return loading;
    }
    std::vector<std::uint8_t> header(TableFileHeaderSize);
    header.resize(std::fread(header.data(), 1, header.size(), file.get()));
    if (std::ferror(file.get()) != 0) {
        loading.Problem = "не удалось прочитать: " + SystemReason(errno);
        return loading;
    }
    const TableHeader read = ReadTableHeader(header, shape, tiles);
    TableFileFault fault = read.Fault;
    TableBytes payload;
    if (fault == TableFileFault::None) {
        payload = TableBytes(static_cast<std::size_t>(read.PayloadSize));
        if (std::fread(payload.data(), 1, payload.size(), file.get()) != payload.size()) {
            fault = TableFileFault::Truncated;
        } else if (std::fgetc(file.get()) != EOF) {
            fault = TableFileFault::Oversized;
        } else if (TableChecksum(payload) != read.Checksum) {
            fault = TableFileFault::Damaged;
        }
    }
    if (std::ferror(file.get()) != 0) {
        loading.Problem = "не удалось прочитать: " + SystemReason(errno);
    } else if (fault != TableFileFault::None) {
        loading.Problem = FaultReason(fault);
    } else {
        loading.Table.emplace(shape, std::vector<std::uint8_t>(tiles.begin(), tiles.end()),
                              read.EntryBits, std::move(payload));
    }
    return loading;
}

bool WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes the file whole under a temporary name in the same folder and renames it into place,
// so that no reader ever sees half a table. Returns why it failed, or nothing.
std::optional<std::string> WriteAtomically(const std::filesystem::path& folder,
                                           const std::string& name,
                                           std::span<const std::uint8_t> header,
                                           std::span<const std::uint8_t> payload) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return SystemReason(error.value());
    }
    std::string temporary = (folder / ("." + name + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        return SystemReason(errno);
    }
    bool written =
        WriteAll(descriptor, header) && WriteAll(descriptor, payload) && ::fsync(descriptor) == 0;
    int failure = written ? 0 : errno;
    if (::close(descriptor) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && std::rename(temporary.c_str(), (folder / name).c_str()) != 0) {
        written = false;
        failure = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return SystemReason(failure);
    }
    // The rename itself lasts only once the folder is on disk; failing that, the table is
    // merely built again next time.
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> CacheFolder(const CacheEnvironment& environment) {
    const auto absolute = [](const std::optional<std::string>& value) {
        return value && !value->empty() && std::filesystem::path(*value).is_absolute();
    };
    if (absolute(environment.XdgCacheHome)) {
        return std::filesystem::path(*environment.XdgCacheHome) / "qx";
    }
    if (absolute(environment.Home)) {
        return std::filesystem::path(*environment.Home) / ".cache" / "qx";
    }
    return std::nullopt;
}

TableStore::TableStore(std::optional<std::filesystem::path> folder, NoteSink notes,
                       ProgressSink progress, WorkerPool* pool, std::size_t budget)
    : FFolder(std::move(folder)), FNotes(std::move(notes)), FProgress(std::move(progress)),
      FPool(pool), FBudget(budget) {}

TableStore::~TableStore() = default;

bool TableStore::Ready(const Shape& shape, const TableLayout& layout) {
    const std::lock_guard lock(FMutex);
    const bool folder = FolderUsable();
    return std::ranges::all_of(layout.Patterns, [&](const std::vector<std::uint8_t>& pattern) {
        std::error_code ignored;
        return Find(shape, pattern) != nullptr ||
               (folder && std::filesystem::is_regular_file(*FFolder / TableFileName(shape, pattern),
                                                           ignored));
    });
}

bool TableStore::Keeps() {
    const std::lock_guard lock(FMutex);
    return FolderUsable();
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
        Acquire(shape, layout.Patterns);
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
    std::size_t bytes = 0; // at least: the entries take three bits or four
    for (const auto& pattern : patterns) {
        if (Held* held = Find(shape, pattern); held != nullptr) {
            held->LastUse = FUses;
        } else {
            missing.push_back(pattern);
            bytes += PatternTable::PackedSize(shape, static_cast<int>(pattern.size()), 3);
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

// The folder is tried once, before any table is read from it or written to it, so that a
// folder that cannot serve gives one note that names it rather than one per table.
bool TableStore::FolderUsable() {
    if (FFolderUsable) {
        return *FFolderUsable;
    }
    FFolderUsable = false;
    if (!FFolder) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(*FFolder, error);
    // Something other than a folder in its place is told like one on the way to it.
    int failure = error == std::errc::file_exists ? ENOTDIR : error.value();
    if (failure == 0 && ::access(FFolder->c_str(), R_OK | W_OK | X_OK) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        Note("папка кэша " + FFolder->string() + " недоступна (" + SystemReason(failure) +
             "): таблицы строятся только в памяти и при следующем запуске будут построены "
             "снова");
        return false;
    }
    FFolderUsable = true;
    return true;
}

std::vector<PatternTable>
TableStore::LoadOrBuild(const Shape& shape,
                        const std::vector<std::vector<std::uint8_t>>& patterns) {
    const bool folderUsable = FolderUsable();
    std::vector<std::optional<PatternTable>> loaded(patterns.size());
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (folderUsable) {
            const std::string name = TableFileName(shape, patterns[i]);
            Loading loading = LoadTable(*FFolder / name, shape, patterns[i]);
            if (!loading.Problem.empty()) {
                Note("таблица " + (*FFolder / name).string() + " не годится (" + loading.Problem +
                     "): она будет построена заново");
            }
            loaded[i] = std::move(loading.Table);
        }
        if (!loaded[i]) {
            missing.push_back(i);
        }
    }
    if (!missing.empty() && !FFolder && !FToldUnwritable) {
        FToldUnwritable = true;
        Note("папка кэша не найдена (не заданы XDG_CACHE_HOME и HOME): таблицы строятся только "
             "в памяти и при следующем запуске будут построены снова");
    }

    // One table after another, each shared among the workers: a build needs far more memory
    // than the table it makes. The share shown is that of all their entries.
    const auto entriesOf = [&](std::size_t i) {
        return static_cast<double>(
            PlacementCount(shape.CellCount(), static_cast<int>(patterns[i].size())));
    };
    const double total =
        std::accumulate(missing.begin(), missing.end(), 0.0,
                        [&](double sum, std::size_t i) { return sum + entriesOf(i); });
    double done = 0;
    for (const std::size_t i : missing) {
        const double entries = entriesOf(i);
        BuildProgress progress;
        if (FProgress) {
            progress = [&](double share) { FProgress(shape, (done + share * entries) / total); };
        }
        loaded[i] = BuildPatternTable(shape, patterns[i], progress, FPool);
        // The build's many smaller blocks, freed by several threads, would otherwise stay with
        // their threads' heaps and add a dozen MiB to the peak of the next build.
        ::malloc_trim(0);
        done += entries;
        if (folderUsable) {
            WriteToFolder(loaded[i].value());
        }
    }
    if (FProgress && !missing.empty()) {
        FProgress(shape, 1.0);
    }

    std::vector<PatternTable> ready(loaded.size());
    std::transform(std::make_move_iterator(loaded.begin()), std::make_move_iterator(loaded.end()),
                   ready.begin(),
                   [](std::optional<PatternTable>&& table) { return std::move(table).value(); });
    return ready;
}

void TableStore::WriteToFolder(const PatternTable& table) {
    const std::string name = TableFileName(table.BoardShape(), table.Tiles());
    const auto failure = WriteAtomically(*FFolder, name, EncodeTableHeader(table), table.Packed());
    if (!failure || FToldUnwritable) {
        return;
    }
    FToldUnwritable = true;
    Note("не удалось записать таблицы в " + FFolder->string() + " (" + *failure +
         "): они построены только в памяти и при следующем запуске будут построены снова");
}

} // namespace qx::solver
