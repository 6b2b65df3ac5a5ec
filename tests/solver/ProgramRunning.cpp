#include "ProgramRunning.h"

#include "CommandLaunch.h"
#include "storage/TableLock.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qx::solver::test {

namespace {

// Appends what `descriptor` has to `text`: false at its end. A terminal's master side ends with
// EIO once the program is gone.
bool ReadSome(int descriptor, std::string& text) {
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
        if (got > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(got));
            return true;
        }
        if (got == 0 || errno != EINTR) {
            return false;
        }
    }
}

void ReadAll(int descriptor, std::string& text) {
    while (ReadSome(descriptor, text)) {
    }
}

// Runs the program of `launch`, made before the fork, as it says.
[[noreturn]] void Exec(const bench::CommandLaunch& launch) {
    ::execve(launch.Program(), launch.Argv(), launch.Envp());
    ::_exit(127);
}

} // namespace

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& cache, Output output, const std::string& input,
                       int columns) {
    int in[2];
    if (::pipe(in) != 0) {
        throw std::runtime_error("no pipe");
    }
    // A small input fits the pipe: written whole before the program starts.
    if (::write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        throw std::runtime_error("input too large");
    }
    ::close(in[1]);
    // No other environment than its cache folder.
    const bench::CommandLaunch launch(program, args, cache);
    if (output == Output::Terminal || output == Output::TypedIn) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = static_cast<unsigned short>(columns);
        FChild = ::forkpty(&FOutChannel, nullptr, nullptr, &size);
        if (FChild == 0) {
            if (output == Output::Terminal) {
                ::dup2(in[0], STDIN_FILENO);
            }
            Exec(launch);
        }
        ::close(in[0]);
        return;
    }
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) {
        throw std::runtime_error("no pipe");
    }
    FChild = ::fork();
    if (FChild == 0) {
        int target = out[1];
        if (output == Output::FullDisk) {
            target = ::open("/dev/full", O_WRONLY);
        }
        if (target < 0 || ::dup2(in[0], STDIN_FILENO) < 0 || ::dup2(target, STDOUT_FILENO) < 0 ||
            ::dup2(err[1], STDERR_FILENO) < 0) {
            ::_exit(126);
        }
        if (output == Output::Closed) {
            ::close(STDOUT_FILENO);
        }
        ::close(out[0]);
        ::close(err[0]);
        Exec(launch);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    FOutChannel = out[0];
    FErrChannel = err[0];
}

ProgramRun::~ProgramRun() {
    if (FStatus < 0 && FChild > 0) {
        ::kill(FChild, SIGKILL);
        Finish();
    }
}

bool ProgramRun::ReadUntil(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (FOut.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{FOutChannel, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0 ||
            !ReadSome(FOutChannel, FOut)) {
            return false;
        }
    }
    return true;
}

void ProgramRun::Type(const std::string& keys) {
    if (::write(FOutChannel, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        throw std::runtime_error("the terminal took no keys");
    }
}

int ProgramRun::Finish() {
    if (FStatus >= 0) {
        return FStatus;
    }
    // Small outputs: each fits its pipe, so reading one after the other cannot block.
    ReadAll(FOutChannel, FOut);
    ::close(FOutChannel);
    if (FErrChannel >= 0) {
        ReadAll(FErrChannel, FErr);
        ::close(FErrChannel);
    }
    int status = 0;
    while (::waitpid(FChild, &status, 0) < 0 && errno == EINTR) {
    }
    FStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return FStatus;
}

LockHolder::LockHolder(const std::filesystem::path& folder, const std::string& name) {
    const std::string lockFile = TableLock::FileFor(folder, name).string();
    int held[2];
    if (::pipe(held) != 0) {
        throw std::runtime_error("no pipe");
    }
    FChild = ::fork();
    if (FChild == 0) {
        // Only what is safe after a fork: the lock, a byte to say it is held, then a wait.
        const int descriptor = ::open(lockFile.c_str(), O_RDONLY | O_CREAT, 0644);
        if (descriptor < 0 || ::flock(descriptor, LOCK_EX) != 0 || ::write(held[1], "L", 1) != 1) {
            ::_exit(1);
        }
        for (;;) {
            ::pause();
        }
    }
    ::close(held[1]);
    char byte = 0;
    const bool holding = ::read(held[0], &byte, 1) == 1;
    ::close(held[0]);
    if (!holding) {
        Kill();
        throw std::runtime_error("the lock could not be taken");
    }
}

LockHolder::~LockHolder() {
    Kill();
}

void LockHolder::Kill() {
    if (FChild > 0) {
        ::kill(FChild, SIGKILL);
        ::waitpid(FChild, nullptr, 0);
        FChild = -1;
    }
}

} // namespace qx::solver::test
