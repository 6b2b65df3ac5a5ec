// The signal watch on Windows: the console's control events (Ctrl-C, Ctrl-Break, the console
// closed, the user logging off, the system shutting down), which the system hands to a handler
// on a thread of its own.
#include "command/SignalWatch.h"

#include <mutex>
#include <windows.h>

namespace qx::solver {

struct SignalWatch::Watcher {
    std::function<void()> CleanUp;

    // Of the process rather than of the watch, so that an event handled while the watch goes
    // finds it gone rather than half destroyed: guards Current and its clean-up.
    static std::mutex Mutex;
    // The watch of the process; none before it is made and after it goes.
    static Watcher* Current;

    // The status the shell would give a POSIX program ended by the signal that stands for
    // `event`: 130 for an interrupt from the keyboard (SIGINT), 129 for a console, a session or
    // a system gone (SIGHUP); 0 for an event that is not watched.
    static DWORD StatusFor(DWORD event) {
        switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            return 128 + 2;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            return 128 + 1;
        default:
            return 0;
        }
    }

    static BOOL WINAPI OnEvent(DWORD event) {
        const DWORD status = StatusFor(event);
        if (status == 0) {
            return FALSE;
        }
        // The lock stays taken while the program ends: no clean-up is changed meanwhile, and
        // a second event waits for the first.
        Mutex.lock();
        if (Current == nullptr) {
            Mutex.unlock();
            return FALSE; // Windows' own handling: the process ends
        }
        if (Current->CleanUp) {
            Current->CleanUp();
        }
        // Ended at once, as a signal ends a POSIX program: nothing of the C library's or the
        // other threads' is left to run or to flush.
        TerminateProcess(GetCurrentProcess(), status);
        return TRUE;
    }
};

std::mutex SignalWatch::Watcher::Mutex;
SignalWatch::Watcher* SignalWatch::Watcher::Current = nullptr;

SignalWatch::SignalWatch() : FWatcher(std::make_unique<Watcher>()) {
    {
        const std::lock_guard lock(Watcher::Mutex);
        Watcher::Current = FWatcher.get();
    }
    // A process started with Ctrl-C ignored (as Windows starts one in a new process group)
    // goes on ignoring it: the system hands the event to no handler then.
    SetConsoleCtrlHandler(&Watcher::OnEvent, TRUE);
}

SignalWatch::~SignalWatch() {
    SetConsoleCtrlHandler(&Watcher::OnEvent, FALSE);
    // An event being handled holds the lock until the process ends.
    const std::lock_guard lock(Watcher::Mutex);
    Watcher::Current = nullptr;
}

void SignalWatch::SetCleanUp(std::function<void()> cleanUp) {
    const std::lock_guard lock(Watcher::Mutex);
    FWatcher->CleanUp = std::move(cleanUp);
}

SignalWatch::CleanUp::CleanUp(SignalWatch* watch, std::function<void()> cleanUp) : FWatch(watch) {
    if (FWatch != nullptr) {
        FWatch->SetCleanUp(std::move(cleanUp));
    }
}

SignalWatch::CleanUp::~CleanUp() {
    if (FWatch != nullptr) {
        FWatch->SetCleanUp(nullptr);
    }
}

} // namespace qx::solver
