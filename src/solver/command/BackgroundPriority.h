// The lowest priority, for work that no one waits for.
#pragma once

namespace qx::solver {

// Puts every thread of this process, and every thread it starts later, at the lowest priority
// the system gives an unprivileged program, so that the work of this process takes only what
// the others leave: on Linux nice 19, the SCHED_IDLE policy and the idle class of I/O, each
// where the system allows it. There is no way back up for an unprivileged process. On Windows:
// SetPriorityClass(GetCurrentProcess(), PROCESS_MODE_BACKGROUND_BEGIN), which lowers the
// processor, I/O and memory priorities of the whole process, then IDLE_PRIORITY_CLASS.
void LowerToBackgroundPriority();

} // namespace qx::solver
