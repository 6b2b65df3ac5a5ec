#include "search/MovePruning.h"

#include "search/PrunedSequences.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qx::solver {

namespace {

constexpr std::int32_t NoNode = -1;

std::vector<StepSequence> StandardUpTo(int longest) {
    if (longest < 2 || longest > StepSequence::MaxSteps) {
        throw std::invalid_argument("pruned sequences of an unknown length");
    }
    std::vector<StepSequence> pruned;
    for (const std::uint32_t packed : PrunedSequenceCodes()) {
        const StepSequence sequence = StepSequence::Unpacked(packed);
        if (sequence.Length <= longest) {
            pruned.push_back(sequence);
        }
    }
    return pruned;
}

} // namespace

MovePruning::MovePruning(std::span<const StepSequence> pruned) {
    // The trie of the sequences: node 0 the empty one, each node a prefix of some sequence.
    std::size_t steps = 1;
    for (const StepSequence& sequence : pruned) {
        steps += static_cast<std::size_t>(std::max(sequence.Length, 0));
    }
    std::vector<std::array<std::int32_t, StepCount>> child;
    child.reserve(steps);
    child.emplace_back().fill(NoNode);
    std::vector<bool> rejects(1, false); // ends in a pruned sequence
    for (const StepSequence& sequence : pruned) {
        if (sequence.Length < 1 || sequence.Length > StepSequence::MaxSteps) {
            throw std::invalid_argument("a pruned sequence of no step or too many");
        }
        std::size_t node = 0;
        for (int at = 0; at < sequence.Length; ++at) {
            auto& next = child[node][static_cast<std::size_t>(sequence.At(at))];
            if (next == NoNode) {
                next = static_cast<std::int32_t>(child.size());
                child.emplace_back().fill(NoNode);
                rejects.push_back(false);
            }
            node = static_cast<std::size_t>(child[node][static_cast<std::size_t>(sequence.At(at))]);
        }
        rejects[node] = true;
        FLongest = std::max(FLongest, sequence.Length);
    }
    // Breadth first, each node's move on a step: the longest suffix of the node's sequence and
    // the step that is a node, found through the node's longest proper suffix that is one.
    const std::size_t nodes = child.size();
    std::vector<std::array<std::int32_t, StepCount>> move(nodes);
    std::vector<std::int32_t> suffix(nodes, 0);
    std::vector<std::int32_t> order{0};
    order.reserve(nodes);
    for (std::size_t at = 0; at < order.size(); ++at) {
        const auto node = static_cast<std::size_t>(order[at]);
        const auto fallback = static_cast<std::size_t>(suffix[node]);
        for (std::size_t step = 0; step < StepCount; ++step) {
            const std::int32_t next = child[node][step];
            if (next == NoNode) {
                move[node][step] = node == 0 ? 0 : move[fallback][step];
                continue;
            }
            const std::int32_t nextSuffix = node == 0 ? 0 : move[fallback][step];
            suffix[static_cast<std::size_t>(next)] = nextSuffix;
            // A sequence that ends in a pruned one is pruned too, whether or not the set
            // holds one inside another.
            if (rejects[static_cast<std::size_t>(nextSuffix)]) {
                rejects[static_cast<std::size_t>(next)] = true;
            }
            move[node][step] = next;
            order.push_back(next);
        }
    }
    // The states are the nodes that reject nothing, numbered in breadth-first order.
    std::vector<State> stateOf(nodes, Pruned);
    State states = 0;
    for (const std::int32_t node : order) {
        if (!rejects[static_cast<std::size_t>(node)]) {
            stateOf[static_cast<std::size_t>(node)] = states++;
        }
    }
    FNext.assign(static_cast<std::size_t>(states) * StepCount, Pruned);
    for (const std::int32_t node : order) {
        const State state = stateOf[static_cast<std::size_t>(node)];
        if (state == Pruned) {
            continue;
        }
        for (std::size_t step = 0; step < StepCount; ++step) {
            FNext[static_cast<std::size_t>(state) * StepCount + step] =
                stateOf[static_cast<std::size_t>(move[static_cast<std::size_t>(node)][step])];
        }
    }
}

MovePruning MovePruning::UpTo(int longest) {
    const std::vector<StepSequence> pruned = StandardUpTo(longest);
    return MovePruning(pruned);
}

const MovePruning& MovePruning::Standard() {
    static const MovePruning pruning = UpTo(StepSequence::MaxSteps);
    return pruning;
}

const MovePruning& MovePruning::StepBack() {
    static const MovePruning pruning = UpTo(2);
    return pruning;
}

} // namespace qx::solver
