// A request that work stop, raised from any thread or from a signal handler: for good once raised.
#pragma once

#include <atomic>

namespace qx::solver {

class StopRequest {
public:
    // One lock-free atomic store, so safe in a signal handler.
    void Raise() noexcept { FRaised.store(true, std::memory_order_relaxed); }
    bool Raised() const noexcept { return FRaised.load(std::memory_order_relaxed); }

private:
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> FRaised{false};
};

} // namespace qx::solver
