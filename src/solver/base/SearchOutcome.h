// How a search ended.
#pragma once

namespace qx::solver {

enum class SearchOutcome {
    Found,  // it reached its goal
    GaveUp, // its node limit, or its stop token, ended it first
    NoWay,  // nothing it may do reaches the goal
};

} // namespace qx::solver
