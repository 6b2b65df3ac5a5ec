// The usable processors on Linux: the CPU affinity mask of the process, by sched_getaffinity.
#include "base/UsableProcessors.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <sched.h>
#include <thread>

namespace qx::solver {

namespace {

// The number of processors in this process's mask; 0 when the system does not tell.
unsigned CountInMask() {
    // A mask of the size the system wants: grown until sched_getaffinity takes it, as on a
    // machine of more than CPU_SETSIZE (1024) processors.
    for (int processors = CPU_SETSIZE; processors <= (1 << 20); processors *= 2) {
        const std::unique_ptr<cpu_set_t, void (*)(cpu_set_t*)> mask(
            CPU_ALLOC(processors), [](cpu_set_t* set) { CPU_FREE(set); });
        if (!mask) {
            return 0;
        }
        const std::size_t size = CPU_ALLOC_SIZE(processors);
        CPU_ZERO_S(size, mask.get());
        if (::sched_getaffinity(0, size, mask.get()) == 0) {
            return static_cast<unsigned>(CPU_COUNT_S(size, mask.get()));
        }
        if (errno != EINVAL) {
            return 0;
        }
    }
    return 0;
}

} // namespace

unsigned UsableProcessors() {
    const unsigned counted = CountInMask();
    if (counted > 0) {
        return counted;
    }
    return std::max(std::thread::hardware_concurrency(), 1U);
}

} // namespace qx::solver
