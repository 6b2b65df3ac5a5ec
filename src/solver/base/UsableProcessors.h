// How many processors this process may run on.
#pragma once

namespace qx::solver {

// The processors of the set that this process may run on (on Linux its CPU affinity mask, which
// taskset and a container's cpuset narrow), at least 1; where the system does not tell, those of
// the machine. On Windows: the bits of GetProcessAffinityMask's process mask, or, for a process
// that spans several processor groups, GetActiveProcessorCount(ALL_PROCESSOR_GROUPS).
unsigned UsableProcessors();

} // namespace qx::solver
