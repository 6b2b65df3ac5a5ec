#pragma once

#include <cstdint>
#include <functional>

namespace qx::solver {

// What a search that runs long tells about itself now and then.
struct SearchStatus {
    int Bound = 0;           // the solution length being tried
    std::uint64_t Nodes = 0; // positions expanded so far
};
using SearchObserver = std::function<void(const SearchStatus&)>;

} // namespace qx::solver
