#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qx::solver {

// What a search that runs long tells about itself now and then.
struct SearchStatus {
    int Bound = 0;           // no answer is shorter than this; 0: nothing to tell
    std::uint64_t Nodes = 0; // positions expanded so far
    std::string Stage;       // for an answer not proven shortest, the step it is at, for the user
};
using SearchObserver = std::function<void(const SearchStatus&)>;

// How a search ended.
enum class SearchOutcome {
    Found,  // it reached its goal
    GaveUp, // a limit of nodes or time, or a stop request, ended it first
    NoWay,  // nothing it may do reaches the goal
};

} // namespace qx::solver
