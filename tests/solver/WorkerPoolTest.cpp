#include "base/WorkerPool.h"

#include "base/RunClaims.h"
#include "base/StopRequest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qx::solver {
namespace {

// Waits until `done` holds; false if it does not within a minute, so that a pool that never
// stops its workers fails the test instead of hanging it.
bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

TEST(WorkerPool, EveryWorkerRunsEachJobOnceOnAThreadOfItsOwn) {
    for (const unsigned size : {1U, 2U, 3U, 5U}) {
        WorkerPool pool(size);
        EXPECT_EQ(pool.Size(), size);
        for (int job = 0; job < 20; ++job) {
            std::vector<std::atomic<int>> runs(size);
            std::mutex mutex;
            std::set<std::thread::id> threads;
            pool.RunOnAll([&](unsigned worker) {
                if (worker < size) {
                    ++runs[worker];
                }
                const std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            });
            for (unsigned worker = 0; worker < size; ++worker) {
                EXPECT_EQ(runs[worker], 1) << size << " workers, job " << job;
            }
            EXPECT_EQ(threads.size(), size);
            EXPECT_TRUE(threads.contains(std::this_thread::get_id())); // the caller is worker 0
        }
    }
}

TEST(WorkerPool, TheFirstFailureStopsTheOtherWorkersAndIsThrown) {
    WorkerPool pool(3);
    std::atomic<int> stopped{0};
    try {
        pool.RunOnAll([&](unsigned worker) {
            if (worker == 1) {
                throw std::runtime_error("worker 1 failed");
            }
            if (WaitFor([&] { return pool.JobFailing(); })) {
                ++stopped;
            }
        });
        ADD_FAILURE() << "the failure was not thrown";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "worker 1 failed");
    }
    EXPECT_EQ(stopped, 2);
    // The failure stopped its own job only.
    EXPECT_FALSE(pool.JobFailing());
    std::atomic<int> ran{0};
    pool.RunOnAll([&](unsigned /*worker*/) { ++ran; });
    EXPECT_EQ(ran, 3);
}

// A second job while one runs is refused at once, whoever asks: it never waits for the first,
// which for a worker of that job would be forever.
TEST(WorkerPool, AJobWhileAnotherRunsIsRefused) {
    enum class Caller { WorkerZero, OtherWorker, OtherThread };
    for (const Caller caller : {Caller::WorkerZero, Caller::OtherWorker, Caller::OtherThread}) {
        SCOPED_TRACE(static_cast<int>(caller));
        WorkerPool pool(2);
        std::atomic<bool> refused{false};
        const auto second = [&] {
            try {
                pool.RunOnAll([](unsigned /*worker*/) {});
            } catch (const std::logic_error&) {
                refused = true;
            }
        };
        if (caller == Caller::OtherThread) {
            std::atomic<bool> running{false};
            std::thread other([&] {
                WaitFor([&] { return running.load(); });
                second();
            });
            pool.RunOnAll([&](unsigned worker) {
                if (worker == 0) {
                    running = true;
                    WaitFor([&] { return refused.load(); });
                }
            });
            other.join();
        } else {
            const unsigned asking = caller == Caller::WorkerZero ? 0 : 1;
            pool.RunOnAll([&](unsigned worker) {
                if (worker == asking) {
                    second();
                }
            });
        }
        EXPECT_TRUE(refused);
        // The pool takes jobs again once the first is done.
        std::atomic<int> ran{0};
        pool.RunOnAll([&](unsigned /*worker*/) { ++ran; });
        EXPECT_EQ(ran, 2);
    }
}

StopRequest* RequestToRaise = nullptr;

#ifndef SIGUSR1
// Windows has no signal of the user's own: the keyboard's interrupt, which raise() hands to the
// handler alike, stands for it.
constexpr int SIGUSR1 = SIGINT;
#endif

void StopOnSignal(int /*signal*/) {
    RequestToRaise->Raise();
}

// A stop request, from another thread or from a signal handler as Ctrl-C would send it, ends
// the claims of the running job early, and those of every later job at once.
TEST(RunClaims, AStopRequestEndsTheRunningJobAndTheLaterOnes) {
    enum class From { OtherThread, SignalHandler };
    for (const From from : {From::OtherThread, From::SignalHandler}) {
        SCOPED_TRACE(static_cast<int>(from));
        WorkerPool pool(3);
        StopRequest stop;
        const StopToken token(stop);
        RunClaims claims(std::uint64_t{1} << 40, 1, pool, token);
        std::atomic<int> started{0};
        std::atomic<int> stopped{0};
        std::thread stopper([&] {
            WaitFor([&] { return started.load() == 3; });
            if (from == From::OtherThread) {
                stop.Raise();
            }
        });
        RequestToRaise = &stop;
        const auto previous = std::signal(SIGUSR1, StopOnSignal);
        pool.RunOnAll([&](unsigned worker) {
            ++started;
            if (from == From::SignalHandler && worker == 0) {
                WaitFor([&] { return started.load() == 3; });
                std::raise(SIGUSR1);
            }
            if (WaitFor([&] { return !claims.Next().has_value(); })) {
                ++stopped;
            }
        });
        std::signal(SIGUSR1, previous);
        stopper.join();
        EXPECT_EQ(stopped, 3);
        RunClaims later(10, 1, pool, token);
        std::atomic<bool> ran{false};
        pool.RunOnAll([&](unsigned /*worker*/) { ran = later.Next().has_value() || ran; });
        EXPECT_FALSE(ran);
    }
}

// The workers claim every item once, in runs, whatever their number; a failing worker ends the
// claims of the others.
TEST(RunClaims, EveryItemOnceAndNoneOnceAWorkerFailed) {
    for (const unsigned size : {1U, 2U, 3U}) {
        WorkerPool pool(size);
        const StopToken never;
        RunClaims claims(1000, 7, pool, never);
        std::vector<std::atomic<int>> claimed(1000);
        pool.RunOnAll([&](unsigned /*worker*/) {
            while (const auto run = claims.Next()) {
                for (std::uint64_t item = run->First; item < run->End; ++item) {
                    ++claimed[item];
                }
            }
        });
        EXPECT_TRUE(std::ranges::all_of(claimed, [](const auto& count) { return count == 1; }))
            << size << " workers";
    }
    WorkerPool pool(2);
    const StopToken never;
    RunClaims claims(std::uint64_t{1} << 40, 1, pool, never);
    std::atomic<bool> leftClaims{false};
    EXPECT_THROW(pool.RunOnAll([&](unsigned worker) {
        if (worker == 1) {
            throw std::runtime_error("worker 1 failed");
        }
        leftClaims = WaitFor([&] { return !claims.Next().has_value(); });
    }),
                 std::runtime_error);
    EXPECT_TRUE(leftClaims);
}

} // namespace
} // namespace qx::solver
