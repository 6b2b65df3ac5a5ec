#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qx::solver {

// A fixed set of threads that run one job at a time together: the caller's thread is worker 0
// and takes part, the others wait between jobs. The table builder and the parallel search
// share the work of one job among the workers with atomic counters of their own.
//
// The contract:
//  - One job at a time. RunOnAll called while a job runs, from another thread or from inside
//    the job itself, is refused with std::logic_error at once: it never waits for the running
//    job, which from inside would wait forever.
//  - The first exception a worker throws asks the others to stop; RunOnAll throws it once
//    all of them have returned.
//  - RequestStop, from any thread or from a signal handler, asks the running job and every
//    later one to stop: RunOnAll then throws Stopped once the workers have returned, and
//    throws it at once for a later job.
//  - A job's workers look at StopRequested now and then and leave the job when it holds; the
//    pool cannot end them.
//  - The pool is destroyed only while no job runs.
class WorkerPool {
public:
    // What RunOnAll throws for a job that a stop request ended.
    struct Stopped : std::runtime_error {
        Stopped() : std::runtime_error("the workers were asked to stop") {}
    };

    // `workers` threads in all, the caller's included; 0 means one per processor.
    explicit WorkerPool(unsigned workers = 0);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    unsigned Size() const { return static_cast<unsigned>(FThreads.size()) + 1; }

    // Runs `job(worker)` on every worker at once and returns when all of them have returned.
    void RunOnAll(const std::function<void(unsigned worker)>& job);

    // Asks the running job, and every later one, to stop. One lock-free atomic store, so safe
    // in a signal handler.
    void RequestStop() noexcept { FStopRequested.store(true, std::memory_order_relaxed); }

    // Whether the workers of the running job should leave it: a worker has failed, or a stop
    // was requested. From any thread.
    bool StopRequested() const noexcept {
        return FStopRequested.load(std::memory_order_relaxed) ||
               FJobFailed.load(std::memory_order_relaxed);
    }

private:
    void Serve(unsigned worker);
    void Run(unsigned worker, const std::function<void(unsigned)>& job);

    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> FStopRequested{false}; // for good, once set
    std::atomic<bool> FJobFailed{false};     // a worker of the running job threw
    std::atomic<bool> FBusy{false};          // a job runs

    std::vector<std::thread> FThreads;
    std::mutex FMutex; // guards everything below
    std::condition_variable FWake;
    std::condition_variable FDone;
    const std::function<void(unsigned)>* FJob = nullptr;
    std::uint64_t FGeneration = 0; // counts the jobs started, so that a worker runs each once
    unsigned FRunning = 0;
    bool FStopping = false;
    std::exception_ptr FFailure;
};

// The workers of this process, one per processor, started on first use.
WorkerPool& ProcessWorkers();

} // namespace qx::solver
