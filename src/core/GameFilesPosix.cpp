#include "ByteSource.h"
#include "GameFiles.h"
#include "Records.h"
#include "SavedGame.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <random>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace qx {

namespace {

// An open file, closed when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : FFd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            FFd = std::exchange(other.FFd, -1);
        }
        return *this;
    }

    int Get() const { return FFd; }
    bool IsOpen() const { return FFd >= 0; }
    // False when closing reports a failure of its own (a write that a network file system
    // delivers only now).
    bool Close() {
        if (FFd < 0) {
            return true;
        }
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0;
    }

private:
    int FFd;
};

ByteSource DescriptorSource(int fd) {
    return [fd](std::span<std::uint8_t> buffer) -> std::int64_t {
        for (;;) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got >= 0 || errno != EINTR) {
                return got;
            }
        }
    };
}

// A file to read, or none when it cannot be opened or is a folder.
FileDescriptor OpenForReading(const std::filesystem::path& path, struct stat& status) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.IsOpen() && (::fstat(file.Get(), &status) != 0 || S_ISDIR(status.st_mode))) {
        file.Close();
    }
    return file;
}

bool WriteAllAt(int fd, std::span<const std::uint8_t> bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

// A file system that cannot flush a file to the disk (it keeps none) has nothing to lose.
bool SyncToDisk(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
}

// The file that a write to `path` reaches: a symbolic link is followed to its last target, so
// that the link stays a link.
std::filesystem::path FinalTarget(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    std::error_code error;
    for (int depth = 0; depth < 128 && std::filesystem::is_symlink(target, error); ++depth) {
        const std::filesystem::path link = std::filesystem::read_symlink(target, error);
        if (error) {
            break;
        }
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

// A new file beside `target`, named after it, with `mode` (less the umask). Sets errno and
// gives no file when none can be made.
FileDescriptor CreateTemporaryBeside(const std::filesystem::path& target, mode_t mode,
                                     std::filesystem::path& temporary) {
    static constexpr std::string_view Letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, Letters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix = ".";
        for (int i = 0; i < 6; ++i) {
            suffix += Letters[letter(random)];
        }
        temporary = target;
        temporary += suffix;
        FileDescriptor file(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (file.IsOpen() || errno != EEXIST) {
            return file;
        }
    }
    return FileDescriptor();
}

// Writes `bytes` over the file at `target` in place, for a folder that takes no new file. A
// former file's bytes are put back when the new ones cannot all be written.
bool WriteInPlace(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                  bool exists) {
    if (!exists) {
        FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file.IsOpen()) {
            return false;
        }
        if (WriteAllAt(file.Get(), bytes, 0) && SyncToDisk(file.Get()) && file.Close()) {
            return true;
        }
        file.Close();
        ::unlink(target.c_str());
        return false;
    }

    FileDescriptor file(::open(target.c_str(), O_RDWR | O_CLOEXEC));
    std::vector<std::uint8_t> former;
    const bool kept = file.IsOpen() && AppendUpTo(DescriptorSource(file.Get()), former,
                                                  std::numeric_limits<std::uint64_t>::max());
    if (!kept) {
        // A file that may be written but not read has no former bytes to put back.
        file.Close();
        file = FileDescriptor(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        return file.IsOpen() && WriteAllAt(file.Get(), bytes, 0) && SyncToDisk(file.Get()) &&
               file.Close();
    }
    const auto size = static_cast<off_t>(bytes.size());
    if (WriteAllAt(file.Get(), bytes, 0) && ::ftruncate(file.Get(), size) == 0 &&
        SyncToDisk(file.Get())) {
        return file.Close();
    }
    // The former bytes go back where they stood, in blocks the file already had.
    static_cast<void>(WriteAllAt(file.Get(), former, 0));
    static_cast<void>(::ftruncate(file.Get(), static_cast<off_t>(former.size())));
    static_cast<void>(SyncToDisk(file.Get()));
    return false;
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadSavedGameFile(const std::filesystem::path& path) {
    struct stat status {};
    const FileDescriptor file = OpenForReading(path, status);
    if (!file.IsOpen()) {
        return std::nullopt;
    }
    const std::uint64_t size =
        S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
    return ReadSavedGameBytes(DescriptorSource(file.Get()), size);
}

std::optional<std::vector<std::uint8_t>> ReadRecordsFile(const std::filesystem::path& path) {
    struct stat status {};
    const FileDescriptor file = OpenForReading(path, status);
    if (!file.IsOpen()) {
        return std::nullopt;
    }
    return ReadRecordsBytes(DescriptorSource(file.Get()));
}

// The new file takes the former one's permissions, but is open to no one else until it has.
bool WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path target = FinalTarget(path);
    struct stat former {};
    const bool exists = ::stat(target.c_str(), &former) == 0;
    if (exists && (S_ISDIR(former.st_mode) || ::access(target.c_str(), W_OK) != 0)) {
        return false;
    }

    std::filesystem::path temporary;
    FileDescriptor file = CreateTemporaryBeside(target, exists ? 0600 : 0666, temporary);
    if (!file.IsOpen()) {
        // As a plain create-and-write would, a writable file in a folder that takes no new
        // files is still written.
        return errno == EACCES && WriteInPlace(target, bytes, exists);
    }
    if (exists) {
        // Where the file system keeps no permissions, the new file has those it gives.
        static_cast<void>(::fchmod(file.Get(), former.st_mode & 0777));
    }
    if (WriteAllAt(file.Get(), bytes, 0) && SyncToDisk(file.Get()) && file.Close() &&
        ::rename(temporary.c_str(), target.c_str()) == 0) {
        return true;
    }
    file.Close();
    ::unlink(temporary.c_str());
    return false;
}

} // namespace qx
