#include "command/SignalWatch.h"

#include <pthread.h>
#include <utility>

namespace qx::solver {

SignalWatch::SignalWatch() {
    sigemptyset(&FSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
            sigaddset(&FSignals, signal);
            FWakeUp = signal;
        }
    }
    if (FWakeUp != 0) {
        ::pthread_sigmask(SIG_BLOCK, &FSignals, nullptr);
        FThread = std::thread([this] { Watch(); });
    }
}

SignalWatch::~SignalWatch() {
    if (!FThread.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(FMutex);
        FEnding = true;
    }
    // A signal of its set wakes the thread, which sees that the watch is over.
    ::pthread_kill(FThread.native_handle(), FWakeUp);
    FThread.join();
}

void SignalWatch::Watch() {
    for (;;) {
        int signal = 0;
        if (::sigwait(&FSignals, &signal) != 0) {
            continue;
        }
        {
            const std::lock_guard lock(FMutex);
            if (FEnding) {
                return;
            }
            if (FCleanUp) {
                FCleanUp();
            }
            // The lock stays taken while the program ends: no clean-up is changed meanwhile.
            std::signal(signal, SIG_DFL);
            sigset_t only;
            sigemptyset(&only);
            sigaddset(&only, signal);
            ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
            ::raise(signal);
        }
    }
}

SignalWatch::CleanUp::CleanUp(SignalWatch* watch, std::function<void()> cleanUp) : FWatch(watch) {
    if (FWatch != nullptr) {
        const std::lock_guard lock(FWatch->FMutex);
        FWatch->FCleanUp = std::move(cleanUp);
    }
}

SignalWatch::CleanUp::~CleanUp() {
    if (FWatch != nullptr) {
        const std::lock_guard lock(FWatch->FMutex);
        FWatch->FCleanUp = nullptr;
    }
}

} // namespace qx::solver
