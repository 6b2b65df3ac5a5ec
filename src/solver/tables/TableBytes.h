// The bytes of a table, placed so that the system can back them with large pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace qx::solver {

// The bytes of a table, zeroed at first, placed so that the system can back them with large
// pages: the search reads them at random, and with small pages most reads would also walk the
// page tables.
class TableBytes {
public:
    TableBytes() = default;
    explicit TableBytes(std::size_t size);

    std::size_t size() const { return FSize; }
    std::uint8_t* data() { return FData.get(); }
    const std::uint8_t* data() const { return FData.get(); }
    std::uint8_t& operator[](std::size_t at) { return data()[at]; }
    std::uint8_t operator[](std::size_t at) const { return data()[at]; }
    operator std::span<const std::uint8_t>() const { return {FData.get(), FSize}; }

private:
    struct Release {
        void operator()(std::uint8_t* bytes) const;
    };
    std::unique_ptr<std::uint8_t, Release> FData; // the first of FSize bytes
    std::size_t FSize = 0;
};

} // namespace qx::solver
