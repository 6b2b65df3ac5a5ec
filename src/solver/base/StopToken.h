// What tells a search to stop: a stop request (Ctrl-C), a deadline, a work budget, any of them.
#pragma once

#include "base/Deadline.h"
#include "base/StopRequest.h"
#include "base/WorkBudget.h"

#include <cstdint>
#include <stdexcept>

namespace qx::solver {

// The one way to ask work to stop, handed to every search and build: each looks at it now and
// then, counts its work into it, and gives up once it says so. A search's own cap on its nodes,
// its NodeLimit, is no request to stop: it bounds that one search only. Copies are cheap; the
// request and the budget it names must outlive them.
class StopToken {
public:
    // What work that cannot give up halfway, a table build or a proof of the shortest answer,
    // throws when it is told to stop.
    struct Stopped : std::runtime_error {
        Stopped() : std::runtime_error("the work was asked to stop") {}
    };

    // A token that never says stop.
    constexpr StopToken() = default;
    // One that says stop once `request` is raised.
    explicit StopToken(const StopRequest& request) : FRequest(&request) {}

    // This token, also saying stop at `until` (at the sooner of it and its own deadline).
    StopToken Until(Deadline until) const;
    // This token, also saying stop once `budget` is spent.
    StopToken Within(WorkBudget& budget) const;
    // This token with its deadline and its work limit moved back to `part` of `parts` of the way
    // from where they were set to where they stand: a share of its time, or of its work.
    StopToken Share(int part, int parts) const;

    // Whether the request was raised, deadline and budget aside.
    bool Requested() const noexcept { return FRequest != nullptr && FRequest->Raised(); }
    // Whether the work should stop: the request was raised, the deadline has come, or the budget
    // is spent. Looks at the clock when there is a deadline.
    bool ShouldStop() const;
    // Counts `work`, positions expanded, into the budget, when there is one.
    void Spend(std::uint64_t work) const noexcept {
        if (FBudget != nullptr) {
            FBudget->Spend(work);
        }
    }

private:
    const StopRequest* FRequest = nullptr;
    Deadline FFrom{}; // when the deadline was set
    Deadline FUntil = NoDeadline;
    WorkBudget* FBudget = nullptr;
    std::uint64_t FWorkFrom = 0; // what the budget had spent when it was given
    std::uint64_t FWorkUntil = 0;
};

} // namespace qx::solver
