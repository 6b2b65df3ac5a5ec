#include "base/StopToken.h"

#include <algorithm>

namespace qx::solver {

StopToken StopToken::Until(Deadline until) const {
    StopToken token = *this;
    token.FFrom = std::chrono::steady_clock::now();
    token.FUntil = std::min(FUntil, until);
    return token;
}

StopToken StopToken::Within(WorkBudget& budget) const {
    StopToken token = *this;
    token.FBudget = &budget;
    token.FWorkFrom = budget.Spent();
    token.FWorkUntil = budget.Limit();
    return token;
}

StopToken StopToken::Share(int part, int parts) const {
    StopToken token = *this;
    if (FUntil != NoDeadline) {
        token.FUntil = FFrom + (FUntil - FFrom) * part / parts;
    }
    if (FBudget != nullptr && FWorkUntil > FWorkFrom) {
        token.FWorkUntil = FWorkFrom + (FWorkUntil - FWorkFrom) * static_cast<std::uint64_t>(part) /
                                           static_cast<std::uint64_t>(parts);
    }
    return token;
}

bool StopToken::ShouldStop() const {
    return Requested() || (FBudget != nullptr && FBudget->Spent() >= FWorkUntil) ||
           (FUntil != NoDeadline && std::chrono::steady_clock::now() >= FUntil);
}

} // namespace qx::solver
