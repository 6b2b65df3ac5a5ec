// qx-solve run as a whole process by the benchmarks: started with a cache folder of its own,
// its output into a file, its wall and processor time and peak memory taken when it ends; and
// the saved games it is given.
#pragma once

#include "CommandLaunch.h"

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <span>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qx::bench {

inline double SecondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct ChildRun {
    double Wall = 0;
    double FirstOutput = -1; // when the first answer was out; -1: never
    double Cpu = 0;          // user and system seconds
    long PeakKiB = 0;
    int Status = -1;
    std::string Out;
};

inline double CpuSeconds(const rusage& usage) {
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A child that `program` runs in, started with `args` and XDG_CACHE_HOME=`cache`, its output
// into a file. Spawned rather than forked: a forked child counts this process's memory in its
// peak until it execs.
struct Child {
    pid_t Process = -1;
    std::chrono::steady_clock::time_point Start;
    std::filesystem::path Output;
};

inline Child StartCommand(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& cache, const std::filesystem::path& output) {
    Child child{-1, std::chrono::steady_clock::now(), output};
    std::vector<std::string> inherited;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        inherited.emplace_back(*variable);
    }
    const CommandLaunch launch(program, args, cache, inherited);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    child.Start = std::chrono::steady_clock::now();
    if (posix_spawn(&child.Process, launch.Program(), &actions, nullptr, launch.Argv(),
                    launch.Envp()) != 0) {
        child.Process = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits for the children, all at once, polling to see when each first answer comes out.
inline std::vector<ChildRun> WaitFor(const std::vector<Child>& children) {
    std::vector<ChildRun> runs(children.size());
    std::vector<bool> ended(children.size(), false);
    for (std::size_t left = children.size(); left > 0;) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (ended[i]) {
                continue;
            }
            ChildRun& run = runs[i];
            int status = 0;
            rusage usage{};
            const pid_t waited = children[i].Process < 0
                                     ? children[i].Process
                                     : ::wait4(children[i].Process, &status, WNOHANG, &usage);
            std::error_code ignored;
            if (run.FirstOutput < 0 &&
                std::filesystem::file_size(children[i].Output, ignored) > 0) {
                run.FirstOutput = SecondsSince(children[i].Start);
            }
            if (waited == 0) {
                continue;
            }
            ended[i] = true;
            --left;
            run.Wall = SecondsSince(children[i].Start);
            run.Cpu = CpuSeconds(usage);
            run.PeakKiB = usage.ru_maxrss;
            run.Status = waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::ifstream in(children[i].Output);
            std::stringstream text;
            text << in.rdbuf();
            run.Out = text.str();
            if (run.FirstOutput < 0 && !run.Out.empty()) {
                run.FirstOutput = run.Wall;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return runs;
}

inline ChildRun RunCommand(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& cache,
                           const std::filesystem::path& output) {
    return WaitFor({StartCommand(program, args, cache, output)}).front();
}

// A game file of the position `cells` (row by row, 0 the empty cell) of a board of `cols` x
// `rows`, as the game saves it: four-byte values, little-endian, the move counter 0. Its path.
inline std::string SaveGame(const std::filesystem::path& path, int cols, int rows,
                            std::span<const std::int32_t> cells) {
    std::vector<std::uint8_t> bytes{4};
    const auto put = [&bytes](std::int32_t value) {
        const auto word = static_cast<std::uint32_t>(value);
        for (int byte = 0; byte < 4; ++byte) {
            bytes.push_back(static_cast<std::uint8_t>((word >> (8 * byte)) & 0xFF));
        }
    };
    put(cols);
    put(rows);
    put(0);
    for (const std::int32_t cell : cells) {
        put(cell);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

} // namespace qx::bench
