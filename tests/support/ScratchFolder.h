#pragma once

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace qx::test {

// A fresh empty folder under the system's temporary folder, the current folder for the
// object's lifetime and removed with its content afterwards, write-protected parts included.
class ScratchFolder {
public:
    ScratchFolder() : FPrevious(std::filesystem::current_path()) {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && FPath.empty(); ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("qx-core-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                FPath = candidate;
            }
        }
        if (FPath.empty()) {
            ADD_FAILURE() << "cannot make a temporary folder";
            return;
        }
        std::filesystem::current_path(FPath);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::current_path(FPrevious, ignored);
        if (FPath.empty()) {
            return;
        }
        const auto writable = [&](const std::filesystem::path& path) {
            std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        };
        writable(FPath);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(FPath, ignored)) {
            writable(entry.path());
        }
        std::filesystem::remove_all(FPath, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }

    // The names in the folder, hidden ones included, in order.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(FPath)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path FPrevious;
    std::filesystem::path FPath;
};

} // namespace qx::test
