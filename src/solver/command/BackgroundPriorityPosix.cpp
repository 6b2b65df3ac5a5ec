// The background priority on Linux, set thread by thread: there the nice value, the scheduling
// policy and the I/O priority belong to each thread, and a new thread takes its creator's.
#include "command/BackgroundPriority.h"

#include <charconv>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace qx::solver {

namespace {

// ioprio_set(2), which the C library does not wrap.
constexpr int IoPriorityOfThread = 1; // IOPRIO_WHO_PROCESS: a thread, by its id
constexpr int IoClassIdle = 3;        // IOPRIO_CLASS_IDLE
constexpr int IoClassShift = 13;

constexpr int LowestNice = 19;

// The ids of the threads of this process; this thread's alone (0) when the system does not tell.
std::vector<pid_t> Threads() {
    std::vector<pid_t> threads;
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc/self/task", error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        pid_t thread = 0;
        const auto [at, fault] = std::from_chars(name.data(), name.data() + name.size(), thread);
        if (fault == std::errc() && at == name.data() + name.size()) {
            threads.push_back(thread);
        }
    }
    if (threads.empty()) {
        threads.push_back(0);
    }
    return threads;
}

} // namespace

void LowerToBackgroundPriority() {
    for (const pid_t thread : Threads()) {
        // Each step goes as far as the system lets it; one it refuses leaves the others.
        const int niced = ::setpriority(PRIO_PROCESS, static_cast<id_t>(thread), LowestNice);
        static_cast<void>(niced);
        const sched_param parameters{};
        const int idle = ::sched_setscheduler(thread, SCHED_IDLE, &parameters);
        static_cast<void>(idle);
        const long io =
            ::syscall(SYS_ioprio_set, IoPriorityOfThread, thread, IoClassIdle << IoClassShift);
        static_cast<void>(io);
    }
}

} // namespace qx::solver
