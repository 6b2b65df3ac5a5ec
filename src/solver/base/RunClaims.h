// The items of one job of a worker pool, handed out in runs that its workers claim in turn.
#pragma once

#include "base/StopToken.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace qx::solver {

class WorkerPool;

// Runs of consecutive items of one job of `pool`, which its workers claim in turn until none is
// left, a worker of the job has failed, or the stop token says stop: a worker that finishes a run
// takes the next, so that the workers finish close together however uneven the runs turn out.
class RunClaims {
public:
    struct Run {
        std::uint64_t First;
        std::uint64_t End;
    };

    RunClaims(std::uint64_t items, std::uint64_t perRun, const WorkerPool& pool,
              const StopToken& stop)
        : FItems(items), FPerRun(perRun), FPool(pool), FStop(stop) {}

    // The next run, or nothing when the job is over.
    std::optional<Run> Next();

private:
    std::uint64_t FItems;
    std::uint64_t FPerRun;
    const WorkerPool& FPool;
    const StopToken& FStop;
    std::atomic<std::uint64_t> FNext{0};
};

} // namespace qx::solver
