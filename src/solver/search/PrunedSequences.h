#pragma once

#include <cstdint>
#include <span>

namespace qx::solver {

// The standard set of pruned sequences of MovePruning: the pruned sequences of
// FindDuplicateSequences(14), in its order, each as StepSequence::Packed gives it. Written by
// `qx_move_pruning_bench --write-list` (bench/move_pruning_bench.cpp); a test checks that it is
// still what FindDuplicateSequences gives.
std::span<const std::uint32_t> PrunedSequenceCodes();

} // namespace qx::solver
