#include "base/RunClaims.h"

#include "base/WorkerPool.h"

#include <algorithm>

namespace qx::solver {

std::optional<RunClaims::Run> RunClaims::Next() {
    if (FPool.JobFailing() || FStop.ShouldStop()) {
        return std::nullopt;
    }
    const std::uint64_t first = FNext.fetch_add(FPerRun, std::memory_order_relaxed);
    if (first >= FItems) {
        return std::nullopt;
    }
    return Run{first, std::min(FItems, first + FPerRun)};
}

} // namespace qx::solver
