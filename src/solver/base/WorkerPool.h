// A fixed set of threads that run one job at a time together.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qx::solver {

// A fixed set of threads that run one job at a time together: the caller's thread is worker 0
// and takes part, the others wait between jobs. The table builder and the parallel search share
// the work of one job among the workers by RunClaims.
//
// The contract:
//  - One job at a time. RunOnAll called while a job runs, from another thread or from inside
//    the job itself, is refused with std::logic_error at once: it never waits for the running
//    job, which from inside would wait forever.
//  - The first exception a worker throws asks the others to leave the job (JobFailing); RunOnAll
//    throws it once all of them have returned.
//  - A job's workers look at JobFailing now and then, and at the stop token of their work, and
//    leave the job when either says so; the pool cannot end them.
//  - The pool is destroyed only while no job runs.
class WorkerPool {
public:
    // `workers` threads in all, the caller's included; 0 means one per processor that the
    // process may run on (UsableProcessors).
    explicit WorkerPool(unsigned workers = 0);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    unsigned Size() const { return static_cast<unsigned>(FThreads.size()) + 1; }

    // Runs `job(worker)` on every worker at once and returns when all of them have returned.
    void RunOnAll(const std::function<void(unsigned worker)>& job);

    // Whether the workers of the running job should leave it, as one of them has failed. From
    // any thread.
    bool JobFailing() const noexcept { return FJobFailed.load(std::memory_order_relaxed); }

private:
    void Serve(unsigned worker);
    void Run(unsigned worker, const std::function<void(unsigned)>& job);

    std::atomic<bool> FJobFailed{false}; // a worker of the running job threw
    std::atomic<bool> FBusy{false};      // a job runs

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

// The workers of this process, one per processor that it may run on, started on first use.
WorkerPool& ProcessWorkers();

} // namespace qx::solver
