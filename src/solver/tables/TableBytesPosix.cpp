// The bytes of a table on POSIX systems: aligned for large pages, which madvise asks for.
#include "tables/TableBytes.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace qx::solver {

namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;

} // namespace

TableBytes::TableBytes(std::size_t size) : FSize(size) {
    if (size == 0) {
        return;
    }
    // Large pages serve only whole, aligned stretches; smaller tables fit the cache anyway.
    const bool large = size >= LargePage;
    const std::size_t alignment = large ? LargePage : 64;
    const std::size_t whole = (size + alignment - 1) / alignment * alignment;
    // NOLINTNEXTLINE(*-no-malloc,*-owning-memory): the alignment needs aligned_alloc
    auto* bytes = static_cast<std::uint8_t*>(std::aligned_alloc(alignment, whole));
    if (bytes == nullptr) {
        throw std::bad_alloc();
    }
#ifdef MADV_HUGEPAGE
    if (large) {
        ::madvise(bytes, whole, MADV_HUGEPAGE); // only advice: without it, small pages serve
    }
#endif
    std::memset(bytes, 0, size);
    FData.reset(bytes);
}

void TableBytes::Release::operator()(std::uint8_t* bytes) const {
    std::free(bytes); // NOLINT(*-no-malloc,*-owning-memory): allocated by std::aligned_alloc
}

} // namespace qx::solver
