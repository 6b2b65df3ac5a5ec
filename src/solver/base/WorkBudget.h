// Work against a limit: a budget alike on every machine, and on one machine whatever its load.
// It is counted in positions expanded by a depth-first search; a search whose positions take
// longer counts each as the few of those it takes the time of.
#pragma once

#include <atomic>
#include <cstdint>

namespace qx::solver {

class WorkBudget {
public:
    explicit WorkBudget(std::uint64_t limit) : FLimit(limit) {}
    WorkBudget(const WorkBudget&) = delete;
    WorkBudget& operator=(const WorkBudget&) = delete;

    // Counts `work` done, from any thread.
    void Spend(std::uint64_t work) noexcept { FSpent.fetch_add(work, std::memory_order_relaxed); }
    std::uint64_t Spent() const noexcept { return FSpent.load(std::memory_order_relaxed); }
    std::uint64_t Limit() const { return FLimit; }

private:
    std::uint64_t FLimit;
    std::atomic<std::uint64_t> FSpent{0};
};

} // namespace qx::solver
