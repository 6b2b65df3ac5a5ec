#include "base/WorkerPool.h"

#include "base/UsableProcessors.h"

#include <stdexcept>
#include <utility>

namespace qx::solver {

namespace {

// Marks a pool busy for the life of one RunOnAll.
class BusyMark {
public:
    explicit BusyMark(std::atomic<bool>& busy) : FBusy(busy) {
        if (FBusy.exchange(true, std::memory_order_acquire)) {
            throw std::logic_error("a job given to a worker pool while another job runs");
        }
    }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;
    ~BusyMark() { FBusy.store(false, std::memory_order_release); }

private:
    std::atomic<bool>& FBusy;
};

} // namespace

WorkerPool::WorkerPool(unsigned workers) {
    if (workers == 0) {
        workers = UsableProcessors();
    }
    FThreads.reserve(workers - 1);
    for (unsigned worker = 1; worker < workers; ++worker) {
        FThreads.emplace_back([this, worker] { Serve(worker); });
    }
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FWake.notify_all();
    for (std::thread& thread : FThreads) {
        thread.join();
    }
}

void WorkerPool::RunOnAll(const std::function<void(unsigned worker)>& job) {
    const BusyMark busy(FBusy);
    FJobFailed.store(false, std::memory_order_relaxed);
    {
        const std::lock_guard lock(FMutex);
        FJob = &job;
        FRunning = Size();
        FFailure = nullptr;
        ++FGeneration;
    }
    FWake.notify_all();
    Run(0, job);
    std::unique_lock lock(FMutex);
    FDone.wait(lock, [this] { return FRunning == 0; });
    FJob = nullptr;
    FJobFailed.store(false, std::memory_order_relaxed);
    if (FFailure) {
        std::rethrow_exception(std::exchange(FFailure, nullptr));
    }
}

void WorkerPool::Serve(unsigned worker) {
    std::uint64_t seen = 0;
    while (true) {
        const std::function<void(unsigned)>* job = nullptr;
        {
            std::unique_lock lock(FMutex);
            FWake.wait(lock, [&] { return FStopping || FGeneration != seen; });
            if (FStopping) {
                return;
            }
            seen = FGeneration;
            job = FJob;
        }
        Run(worker, *job);
    }
}

void WorkerPool::Run(unsigned worker, const std::function<void(unsigned)>& job) {
    std::exception_ptr failure;
    try {
        job(worker);
    } catch (...) {
        failure = std::current_exception();
        FJobFailed.store(true, std::memory_order_relaxed); // the others leave early
    }
    const std::lock_guard lock(FMutex);
    if (failure && !FFailure) {
        FFailure = failure;
    }
    if (--FRunning == 0) {
        FDone.notify_all();
    }
}

WorkerPool& ProcessWorkers() {
    static WorkerPool workers;
    return workers;
}

} // namespace qx::solver
