// The signals that end the program (Ctrl-C among them), watched so that it ends clean.
#pragma once

#include <functional>
#include <memory>

namespace qx::solver {

// SIGINT, SIGTERM and SIGHUP, or what stands for them (on Windows the console's Ctrl-C,
// Ctrl-Break and close: SignalWatchWindows.cpp), taken by a thread of its own rather than
// by a handler, so that what the program does before it ends may take locks and write as any
// code does. On such a signal the thread runs the clean-up given (one at a time), then ends the
// program by the signal itself, as the shell expects (status 128 + its number: 130 for SIGINT,
// 143 for SIGTERM).
//
// Made first in main, before any other thread: the signals are blocked in the thread that makes
// it, and every thread started later inherits that. A signal that was ignored when the program
// started (nohup, a background job) stays ignored.
class SignalWatch {
public:
    SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;
    ~SignalWatch();

    // Runs `cleanUp` on a signal for as long as it lives, given a watch (none: does nothing).
    class CleanUp {
    public:
        CleanUp(SignalWatch* watch, std::function<void()> cleanUp);
        CleanUp(const CleanUp&) = delete;
        CleanUp& operator=(const CleanUp&) = delete;
        ~CleanUp();

    private:
        SignalWatch* FWatch;
    };

private:
    struct Watcher; // the thread and what it shares with the program (SignalWatchPosix.cpp)
    void SetCleanUp(std::function<void()> cleanUp);

    std::unique_ptr<Watcher> FWatcher;
};

} // namespace qx::solver
