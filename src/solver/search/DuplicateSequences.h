#pragma once

#include "search/StepSequence.h"

#include <vector>

namespace qx::solver {

// A sequence of steps of the empty cell that a search may leave out, and the one it keeps: from
// the same cell, on any board on which Pruned can be played, both move the same tiles to the
// same cells, and Preferred is shorter, or as long and earlier in the searches' order. The path
// of the empty cell along Preferred stays within the bounding box of its path along Pruned (see
// MovePruning.h for why that makes the pair safe on every board).
struct DuplicateSequence {
    StepSequence Pruned;
    StepSequence Preferred;
};

// Every such pair of at most `longest` steps (up to StepSequence::MaxSteps) whose pruned
// sequence holds no shorter pruned one, in the searches' order of the pruned sequences: by
// length, then step by step. Found by iterative deepening over the sequences that hold no
// pruned one yet, from one cell of a board without edges, each position reached kept by a hash
// of its moved tiles and every match checked move by move. Takes about two seconds and 200 MiB
// for 14 steps; the standard set of MovePruning is what it gives for 14 (PrunedSequences.h).
std::vector<DuplicateSequence> FindDuplicateSequences(int longest);

} // namespace qx::solver
