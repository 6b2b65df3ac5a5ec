// The usable processors on Windows: the bits of the process's affinity mask, which `start
// /affinity` and a job object narrow; a process spread over several processor groups may use
// those of every group.
#include "base/UsableProcessors.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <thread>
#include <windows.h>

namespace qx::solver {

namespace {

// The number of processors this process may use; 0 when the system does not tell.
unsigned CountInMask() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == FALSE) {
        return 0;
    }
    // A process whose threads run in several groups gets masks of 0: no one group's mask says
    // what it may use.
    if (process == 0) {
        return static_cast<unsigned>(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
    }
    return static_cast<unsigned>(std::popcount(static_cast<std::uintptr_t>(process)));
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
