#include "storage/TableLock.h"

#include <chrono>
#include <string_view>
#include <thread>
#include <utility>

namespace qx::solver {

std::filesystem::path TableLock::FileFor(const std::filesystem::path& folder,
                                         const std::string& name) {
    constexpr std::string_view Extension = ".tbl";
    std::string stem = name;
    if (stem.ends_with(Extension)) {
        stem.resize(stem.size() - Extension.size());
    }
    return folder / ("." + stem + ".lock");
}

TableLock TableLock::Take(const std::filesystem::path& folder, const std::string& name,
                          const std::function<void()>& waiting) {
    constexpr auto Pause = std::chrono::milliseconds(200);
    for (;;) {
        if (std::optional<TableLock> lock = TryTake(folder, name)) {
            return std::move(*lock);
        }
        // Tried again and again rather than waited for in the system, so that the waiting can
        // be shown as it goes.
        if (waiting) {
            waiting();
        }
        std::this_thread::sleep_for(Pause);
    }
}

TableLock::TableLock(TableLock&& other) noexcept
    : FFile(std::exchange(other.FFile, NoFile)), FHeld(std::exchange(other.FHeld, false)) {}

TableLock& TableLock::operator=(TableLock&& other) noexcept {
    if (this != &other) {
        if (FFile != NoFile) {
            Close(FFile);
        }
        FFile = std::exchange(other.FFile, NoFile);
        FHeld = std::exchange(other.FHeld, false);
    }
    return *this;
}

TableLock::~TableLock() {
    if (FFile != NoFile) {
        Close(FFile);
    }
}

} // namespace qx::solver
