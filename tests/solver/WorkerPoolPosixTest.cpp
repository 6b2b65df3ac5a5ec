// The worker pool's size on POSIX systems, from the CPU affinity mask (sched_setaffinity).
#include "base/UsableProcessors.h"
#include "base/WorkerPool.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <thread>

namespace qx::solver {
namespace {

// The processors that the calling thread may run on.
unsigned ProcessorsOfThisThread() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
    return static_cast<unsigned>(CPU_COUNT(&set));
}

// One worker for each processor of the set the process may run on, which may be fewer than the
// machine has (taskset, a container's cpuset): here a thread kept to one processor makes a pool
// of one.
TEST(WorkerPool, ByDefaultOneWorkerPerProcessorItMayRunOn) {
    const unsigned processors = ProcessorsOfThisThread();
    EXPECT_EQ(UsableProcessors(), processors);
    EXPECT_EQ(WorkerPool().Size(), processors);
    EXPECT_EQ(ProcessWorkers().Size(), processors);
    unsigned alone = 0;
    unsigned poolAlone = 0;
    std::thread pinned([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        cpu_set_t all;
        CPU_ZERO(&all);
        ::sched_getaffinity(0, sizeof all, &all);
        int first = 0;
        while (!CPU_ISSET(first, &all)) {
            ++first;
        }
        CPU_SET(first, &one);
        ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
        alone = UsableProcessors();
        poolAlone = WorkerPool().Size();
    });
    pinned.join();
    EXPECT_EQ(alone, 1U);
    EXPECT_EQ(poolAlone, 1U);
}

} // namespace
} // namespace qx::solver
