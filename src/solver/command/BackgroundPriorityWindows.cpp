// The background priority on Windows, set for the whole process: its priority class holds for
// every thread it has and starts.
#include "command/BackgroundPriority.h"

#include <windows.h>

namespace qx::solver {

void LowerToBackgroundPriority() {
    const HANDLE self = GetCurrentProcess();
    // The background mode lowers the process's I/O and memory priorities as well as the
    // processor's; the idle class then puts its threads below every ordinary program's. Either
    // may be refused (Wine knows no background mode): the work goes on at what is left, as no
    // one waits for it.
    static_cast<void>(SetPriorityClass(self, PROCESS_MODE_BACKGROUND_BEGIN));
    static_cast<void>(SetPriorityClass(self, IDLE_PRIORITY_CLASS));
}

} // namespace qx::solver
