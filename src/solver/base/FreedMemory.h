// Memory freed by the program handed back to the system.
#pragma once

namespace qx::solver {

// Gives the system back what the heaps hold free: after a table build, whose many smaller
// blocks, freed by several threads, would otherwise stay with their threads' heaps and add a
// dozen MiB to the peak of the next build. Does nothing where the heap cannot be asked.
void ReturnFreedMemory();

} // namespace qx::solver
