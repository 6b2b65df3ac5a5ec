// The bytes of a table on Windows: pages of their own from the system, which come zeroed.
#include "tables/TableBytes.h"

#include <new>
#include <windows.h>

namespace qx::solver {

// Large pages need a privilege that Windows grants no account by default (locking pages in
// memory), and the system would then hold them unswappable: the table takes ordinary pages,
// aligned to the 64 KiB of the system's allocations.
TableBytes::TableBytes(std::size_t size) : FSize(size) {
    if (size == 0) {
        return;
    }
    void* bytes = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (bytes == nullptr) {
        throw std::bad_alloc();
    }
    FData.reset(static_cast<std::uint8_t*>(bytes));
}

void TableBytes::Release::operator()(std::uint8_t* bytes) const {
    VirtualFree(bytes, 0, MEM_RELEASE);
}

} // namespace qx::solver
