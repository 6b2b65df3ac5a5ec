// Freed memory handed back by the C library's heap, where it can be asked to (glibc).
#include "base/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qx::solver {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace qx::solver
