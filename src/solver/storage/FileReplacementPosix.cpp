// File replacement on POSIX systems: a temporary file of a name of its own, renamed into place.
#include "storage/FileReplacement.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace qx::solver {

namespace {

// The temporary files of this process's replacements under way, so that a signal that ends it
// can remove them (RemoveUnfinishedReplacements).
class UnfinishedFiles {
public:
    static UnfinishedFiles& OfProcess() {
        static UnfinishedFiles files;
        return files;
    }

    // Makes a temporary file for `name` in `folder`: its descriptor, and its path in `path`;
    // -1 with errno set when that fails. Unlike mkstemp's, which only its owner may read, the
    // file may be read by all whom the umask lets read it (0644 under the usual 022), as its lock
    // file may: a cache that a group shares is read by every member of the group.
    int Make(const std::filesystem::path& folder, const std::string& name, std::string& path) {
        static constexpr std::string_view Letters =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        constexpr int Attempts = 100;
        const std::lock_guard lock(FMutex);
        if (FClosed) {
            errno = EINTR;
            return -1;
        }
        std::uniform_int_distribution<std::size_t> letter(0, Letters.size() - 1);
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            std::string unique(UniqueLetterCount, ' ');
            std::generate(unique.begin(), unique.end(), [&] { return Letters[letter(FRandom)]; });
            std::string file = ".";
            file += name;
            file += '.';
            file += unique;
            path = (folder / file).string();
            const int descriptor =
                ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (descriptor >= 0) {
                FPaths.push_back(path);
                return descriptor;
            }
            if (errno != EEXIST) {
                return -1;
            }
        }
        return -1;
    }

    // Renames the temporary file `path`, written whole, to `target`: 0, or the errno value of
    // the failure. When `written` is false, or the rename fails, the file is removed.
    int Finish(const std::string& path, const std::filesystem::path& target, bool written) {
        const std::lock_guard lock(FMutex);
        std::erase(FPaths, path);
        if (FClosed) {
            return EINTR; // removed already
        }
        if (written && std::rename(path.c_str(), target.c_str()) == 0) {
            return 0;
        }
        const int error = errno;
        ::unlink(path.c_str());
        return error;
    }

    void RemoveAll() {
        const std::lock_guard lock(FMutex);
        FClosed = true;
        for (const std::string& path : FPaths) {
            ::unlink(path.c_str());
        }
        FPaths.clear();
    }

private:
    std::mutex FMutex; // guards everything below
    std::vector<std::string> FPaths;
    bool FClosed = false;
    std::mt19937_64 FRandom{std::random_device{}()};
};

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

} // namespace

int ReplaceFile(const std::filesystem::path& folder, const std::string& name,
                std::span<const std::span<const std::uint8_t>> parts) {
    UnfinishedFiles& unfinished = UnfinishedFiles::OfProcess();
    std::string temporary;
    const int descriptor = unfinished.Make(folder, name, temporary);
    if (descriptor < 0) {
        return errno;
    }
    bool written = std::ranges::all_of(parts, [descriptor](std::span<const std::uint8_t> part) {
        return WriteAll(descriptor, part);
    });
    written = written && ::fsync(descriptor) == 0;
    int failure = written ? 0 : errno;
    if (::close(descriptor) != 0 && written) {
        written = false;
        failure = errno;
    }
    const int finished = unfinished.Finish(temporary, folder / name, written);
    if (!written) {
        return failure;
    }
    if (finished != 0) {
        return finished;
    }
    // The rename itself lasts only once the folder is on disk; failing that, the file is merely
    // made again next time.
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return 0;
}

void RemoveUnfinishedReplacements() {
    UnfinishedFiles::OfProcess().RemoveAll();
}

int FolderAccess(const std::filesystem::path& folder) {
    return ::access(folder.c_str(), R_OK | W_OK | X_OK) == 0 ? 0 : errno;
}

} // namespace qx::solver
