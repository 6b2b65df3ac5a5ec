// Freed memory handed back by the C library's heap on Windows.
#include "base/FreedMemory.h"

#include <malloc.h>

namespace qx::solver {

void ReturnFreedMemory() {
    ::_heapmin();
}

} // namespace qx::solver
