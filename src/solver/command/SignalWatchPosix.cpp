// The signal watch on POSIX systems: the signals blocked in every thread, and taken by sigwait.
#include "command/SignalWatch.h"

#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <utility>

namespace qx::solver {

struct SignalWatch::Watcher {
    sigset_t Signals{};
    int WakeUp = 0;   // one of the signals watched; 0 when none is
    std::mutex Mutex; // guards everything below
    std::function<void()> CleanUp;
    bool Ending = false;
    std::thread Thread;

    void Watch() {
        for (;;) {
            int signal = 0;
            if (::sigwait(&Signals, &signal) != 0) {
                continue;
            }
            const std::lock_guard lock(Mutex);
            if (Ending) {
                return;
            }
            if (CleanUp) {
                CleanUp();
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
};

SignalWatch::SignalWatch() : FWatcher(std::make_unique<Watcher>()) {
    Watcher& watcher = *FWatcher;
    sigemptyset(&watcher.Signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
            sigaddset(&watcher.Signals, signal);
            watcher.WakeUp = signal;
        }
    }
    if (watcher.WakeUp != 0) {
        ::pthread_sigmask(SIG_BLOCK, &watcher.Signals, nullptr);
        watcher.Thread = std::thread([&watcher] { watcher.Watch(); });
    }
}

SignalWatch::~SignalWatch() {
    Watcher& watcher = *FWatcher;
    if (!watcher.Thread.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(watcher.Mutex);
        watcher.Ending = true;
    }
    // A signal of its set wakes the thread, which sees that the watch is over.
    ::pthread_kill(watcher.Thread.native_handle(), watcher.WakeUp);
    watcher.Thread.join();
}

void SignalWatch::SetCleanUp(std::function<void()> cleanUp) {
    const std::lock_guard lock(FWatcher->Mutex);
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
