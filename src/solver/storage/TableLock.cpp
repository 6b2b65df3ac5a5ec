/*
 * Holds the parts of the table lock that do not depend on the system: the lock file's name, the
 * progress record, the wait and the ownership of the open file. Take repeats TryTake until it
 * gives a lock. The holder then calls Publish, while waiting runs call PublishedShare, which reads
 * the record by path and needs no lock. An open file belongs to one TableLock at a time, and
 * closing it releases the lock.
 */
#include "storage/TableLock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>
#include <utility>

namespace qx::solver {

namespace {

// The progress record: the share in millionths, seven digits, twice, each followed by a space
// and then a line break.
constexpr std::uint32_t Millionths = 1'000'000;
// Seven, since a finished build is 1000000.
constexpr std::size_t DigitCount = 7;
constexpr std::size_t RecordSize = 2 * (DigitCount + 1);

// from_chars skips no spaces and, for an unsigned value, takes no minus sign; with the test of
// `end`, seven plain digits are required. "0012 45" stops at the space and is refused.
std::optional<std::uint32_t> DigitsAt(std::string_view bytes, std::size_t at) {
    const std::string_view digits = bytes.substr(at, DigitCount);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value > Millionths) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::filesystem::path TableLock::FileFor(const std::filesystem::path& folder,
                                         const std::string& name) {
    // "4x4-1.2.3.tbl" gives ".4x4-1.2.3.lock"; a name without the extension is kept whole.
    constexpr std::string_view Extension = ".tbl";
    std::string stem = name;
    if (stem.ends_with(Extension)) {
        stem.resize(stem.size() - Extension.size());
    }
    return folder / ("." + stem + ".lock");
}

std::string TableLock::ProgressRecord(double share) {
    // The clamp keeps the number within seven digits. A share of 0.25 becomes 250000 and the
    // record "0250000 0250000" with its line break.
    const auto millionths = static_cast<std::uint32_t>(
        std::lround(std::clamp(share, 0.0, 1.0) * static_cast<double>(Millionths)));
    std::string once(DigitCount, '0');
    std::uint32_t left = millionths;
    for (std::size_t at = DigitCount; at-- > 0; left /= 10) {
        once[at] = static_cast<char>('0' + left % 10);
    }
    return once + " " + once + "\n";
}

std::optional<double> TableLock::ShareOfRecord(std::string_view bytes) {
    if (bytes.size() < RecordSize || bytes[DigitCount] != ' ' || bytes[RecordSize - 1] != '\n') {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> first = DigitsAt(bytes, 0);
    const std::optional<std::uint32_t> second = DigitsAt(bytes, DigitCount + 1);
    // Differing copies mean a record caught halfway through being overwritten, such as "0260000
    // 0250000".
    if (!first || first != second) {
        return std::nullopt;
    }
    return static_cast<double>(*first) / static_cast<double>(Millionths);
}

void TableLock::Publish(double share) const {
    if (FHeld && FFile != NoFile) {
        WriteAtStart(FFile, ProgressRecord(share));
    }
}

std::optional<double> TableLock::PublishedShare(const std::filesystem::path& folder,
                                                const std::string& name) {
    const std::optional<std::string> start = ReadStart(FileFor(folder, name), RecordSize);
    return start ? ShareOfRecord(*start) : std::nullopt;
}

TableLock TableLock::Take(const std::filesystem::path& folder, const std::string& name,
                          const std::function<void()>& waiting) {
    constexpr auto Pause = std::chrono::milliseconds(200);
    for (;;) {
        // A lock that holds nothing ends the wait too, so the caller must ask Held() before
        // relying on it.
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

// The source is left with NoFile, so its destructor does not close the file that has moved here.
TableLock::TableLock(TableLock&& other) noexcept
    : FFile(std::exchange(other.FFile, NoFile)), FHeld(std::exchange(other.FHeld, false)) {}

TableLock& TableLock::operator=(TableLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is let go before the other is taken over; without this its file
        // would stay open and locked.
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
