#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qx::solver {

// A fixed set of threads that run one job at a time together: the caller's thread is worker 0
// and takes part, the others wait between jobs. The table builder and the parallel search
// share the work of one job among the workers with atomic counters of their own.
class WorkerPool {
public:
    // `workers` threads in all, the caller's included; 0 means one per processor.
    explicit WorkerPool(unsigned workers = 0);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    unsigned Size() const { return static_cast<unsigned>(FThreads.size()) + 1; }

    // Runs `job(worker)` on every worker at once and returns when all of them have returned.
    // The first exception a worker throws is thrown here once all are done.
    void RunOnAll(const std::function<void(unsigned worker)>& job);

private:
    void Serve(unsigned worker);
    void Run(unsigned worker, const std::function<void(unsigned)>& job);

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
