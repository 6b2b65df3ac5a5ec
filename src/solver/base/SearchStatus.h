// What a search that runs long tells about itself now and then, and who hears it.
#pragma once

#include <cstdint>
#include <functional>

namespace qx::solver {

// The step an answer not proven shortest is at, for the user.
enum class AnswerStage {
    None,             // a search for a shortest answer: its bound tells how far it is
    ProvingShortest,  // the search that would prove the answer shortest; StageMoves: its bound
    Searching,        // the first searches for a solution
    SearchingShorter, // the searches for a shorter one than StageMoves moves
    InStages,         // the solution put together in stages
    Shortening,       // its pieces shortened, now StageMoves moves long
    Walking,          // a walk to a position so many moves from the goal, now StageMoves away
};

struct SearchStatus {
    int Bound = 0;           // no answer is shorter than this; 0: nothing to tell
    std::uint64_t Nodes = 0; // positions expanded so far
    AnswerStage Stage = AnswerStage::None;
    int StageMoves = 0; // what the stage counts, in moves; 0: nothing to tell
};
using SearchObserver = std::function<void(const SearchStatus&)>;

} // namespace qx::solver
