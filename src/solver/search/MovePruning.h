#pragma once

#include "search/StepSequence.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qx::solver {

// The moves a depth-first search may leave out because another way reaches the same position:
// a finite automaton over the steps of the empty cell, read along the path from the start of
// the search, that rejects a path once it ends in one of a set of pruned sequences
// (Aho-Corasick over the four steps). Its state is a small integer, carried down the search in
// place of the cell the empty cell came from:
//
//     state = MovePruning::Start at the root;
//     for each move from a position of state s: next = pruning.Next(s, step of the empty cell);
//         next == MovePruning::Pruned: leave the move out; else search below with state next.
//
// The standard set (DuplicateSequences.h) holds the sequences P of at most 14 steps for which
// another sequence Q reaches the same position, Q shorter than P, or as long and earlier in the
// searches' order of moves (StepSequence.h), and Q's path of the empty cell within the bounding
// box of P's path. Why a search over it stays complete, on any board:
//  - Q can be played wherever P can: P was played, so the cells of its path lie on the board,
//    and a board is a rectangle, so it holds their whole bounding box, Q's path with it.
//  - Of the ways of at most d moves to a position, take the shortest, and of those the first in
//    the searches' order. It holds no pruned sequence: Q in its place would give a way that is
//    shorter, or as long and earlier, and still legal. So every position within d moves is
//    reached, and with it every shortest solution's end: iterative deepening A* with an
//    admissible estimate still finds a shortest solution, as the first of the shortest ways,
//    in the searches' order, lies within every bound up to its length and is never left out.
//    Where the estimate is also consistent, every position on Q lies within the bound when the
//    end of P does, and the search finds the very solution it found without the automaton.
class MovePruning {
public:
    using State = std::uint32_t;
    static constexpr State Start = 0;
    static constexpr State Pruned = 0xFFFFFFFF;

    // The automaton that rejects a path once it ends in one of `pruned`.
    explicit MovePruning(std::span<const StepSequence> pruned);

    // The automaton of the standard set (PrunedSequences.h) cut to the sequences of at most
    // `longest` steps (2 to StepSequence::MaxSteps).
    static MovePruning UpTo(int longest);
    // The one of the whole standard set, built on the first call (in about 5 ms) and
    // shared, read-only, by every thread.
    static const MovePruning& Standard();
    // The one that rejects only the step straight back (the standard set up to two steps),
    // shared likewise.
    static const MovePruning& StepBack();

    State Next(State state, Step step) const {
        return FNext[static_cast<std::size_t>(state) * StepCount + static_cast<std::size_t>(step)];
    }

    std::size_t StateCount() const { return FNext.size() / StepCount; }
    std::size_t TableBytes() const { return FNext.size() * sizeof(State); }
    int Longest() const { return FLongest; }

private:
    std::vector<State> FNext; // StepCount entries a state
    int FLongest = 0;         // of the pruned sequences
};

} // namespace qx::solver
