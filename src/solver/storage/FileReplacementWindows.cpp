// File replacement on Windows: a new temporary file, written through, moved over the old one.
#include "base/SystemErrors.h"
#include "storage/FileReplacement.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <random>
#include <string_view>
#include <vector>
#include <windows.h>

// windows.h names ReplaceFileW so, which is not the function defined here.
#undef ReplaceFile

namespace qx::solver {

namespace {

// ".NAME." and letters and digits, as the temporary files of every system are named.
std::filesystem::path TemporaryName(const std::filesystem::path& folder, const std::string& name) {
    static constexpr std::string_view Letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, Letters.size() - 1);
    std::string file = "." + name + ".";
    for (std::size_t i = 0; i < UniqueLetterCount; ++i) {
        file += Letters[letter(random)];
    }
    return folder / file;
}

// The temporary files of this process's replacements under way, so that Ctrl-C or the console's
// close can remove them (RemoveUnfinishedReplacements).
class UnfinishedFiles {
public:
    static UnfinishedFiles& OfProcess() {
        static UnfinishedFiles files;
        return files;
    }

    // Makes a temporary file for `name` in `folder`: its handle, and its path in `path`;
    // INVALID_HANDLE_VALUE with `error` set when that fails. Others may remove it while it is
    // open, which RemoveAll does from another thread.
    HANDLE Make(const std::filesystem::path& folder, const std::string& name,
                std::filesystem::path& path, int& error) {
        const std::lock_guard lock(FMutex);
        if (FClosed) {
            error = EINTR;
            return INVALID_HANDLE_VALUE;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            path = TemporaryName(folder, name);
            const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                FPaths.push_back(path);
                return file;
            }
            if (GetLastError() != ERROR_FILE_EXISTS) {
                break;
            }
        }
        error = LastWindowsError();
        return INVALID_HANDLE_VALUE;
    }

    // Moves the temporary file `path`, written whole and closed, over `target`: 0, or the errno
    // value of the failure. When `written` is false, or the move fails, the file is removed.
    int Finish(const std::filesystem::path& path, const std::filesystem::path& target,
               bool written) {
        const std::lock_guard lock(FMutex);
        std::erase(FPaths, path);
        if (FClosed) {
            return EINTR; // removed already
        }
        // Written through: the move is on the disk when it returns, as the file is.
        if (written && MoveFileExW(path.c_str(), target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE) {
            return 0;
        }
        const int error = LastWindowsError();
        DeleteFileW(path.c_str());
        return error;
    }

    // A file still open goes once its writer closes it, or its process ends.
    void RemoveAll() {
        const std::lock_guard lock(FMutex);
        FClosed = true;
        for (const std::filesystem::path& path : FPaths) {
            DeleteFileW(path.c_str());
        }
        FPaths.clear();
    }

private:
    std::mutex FMutex; // guards everything below
    std::vector<std::filesystem::path> FPaths;
    bool FClosed = false;
};

// WriteFile takes at most a DWORD of bytes at a time.
constexpr std::size_t MostBytesAtOnce = std::size_t{1} << 30;

bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto want = static_cast<DWORD>(std::min(bytes.size(), MostBytesAtOnce));
        if (WriteFile(file, bytes.data(), want, &written, nullptr) == FALSE || written == 0) {
            return false;
        }
        bytes = bytes.subspan(written);
    }
    return true;
}

} // namespace

int ReplaceFile(const std::filesystem::path& folder, const std::string& name,
                std::span<const std::span<const std::uint8_t>> parts) {
    UnfinishedFiles& unfinished = UnfinishedFiles::OfProcess();
    std::filesystem::path temporary;
    int failure = 0;
    const HANDLE file = unfinished.Make(folder, name, temporary, failure);
    if (file == INVALID_HANDLE_VALUE) {
        return failure;
    }
    bool written = std::ranges::all_of(
        parts, [file](std::span<const std::uint8_t> part) { return WriteAll(file, part); });
    written = written && FlushFileBuffers(file) != FALSE;
    failure = written ? 0 : LastWindowsError();
    if (CloseHandle(file) == FALSE && written) {
        written = false;
        failure = LastWindowsError();
    }
    const int finished = unfinished.Finish(temporary, folder / name, written);
    if (!written) {
        return failure;
    }
    return finished;
}

void RemoveUnfinishedReplacements() {
    UnfinishedFiles::OfProcess().RemoveAll();
}

int FolderAccess(const std::filesystem::path& folder) {
    // Opening the folder for what the tables need of it, listing it and making files in it, is
    // what the system checks against its permissions; nothing is made.
    const HANDLE handle = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_ADD_FILE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return LastWindowsError();
    }
    BY_HANDLE_FILE_INFORMATION information{};
    int access = 0;
    if (GetFileInformationByHandle(handle, &information) == FALSE) {
        access = LastWindowsError();
    } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        access = ENOTDIR;
    }
    CloseHandle(handle);
    return access;
}

} // namespace qx::solver
