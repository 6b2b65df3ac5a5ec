#include "ProgramRunning.h"

#include "CommandLaunch.h"
#include "SolverTestSupport.h"
#include "storage/TableFileWriting.h"
#include "storage/TableLock.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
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

LockHolder::LockHolder(const std::filesystem::path& folder, const std::string& name,
                       std::optional<double> share) {
    const std::string lockFile = TableLock::FileFor(folder, name).string();
    const std::string record = share ? TableLock::ProgressRecord(*share) : std::string();
    int held[2];
    if (::pipe(held) != 0) {
        throw std::runtime_error("no pipe");
    }
    FChild = ::fork();
    if (FChild == 0) {
        // Only what is safe after a fork: the lock, its record, a byte to say it is held, then a
        // wait.
        const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
        if (descriptor < 0 || ::flock(descriptor, LOCK_EX) != 0 ||
            ::pwrite(descriptor, record.data(), record.size(), 0) !=
                static_cast<ssize_t>(record.size()) ||
            ::write(held[1], "L", 1) != 1) {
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

const std::string& ProgramAlone() {
    static const TemporaryFolder folder;
    static const std::string program = [] {
        const std::filesystem::path copy = folder.Path() / "qx-solve";
        std::filesystem::copy_file(QX_SOLVE_PROGRAM, copy);
        return copy.string();
    }();
    return program;
}

namespace {

// The children of this process, by the system's list of processes: each with its command line,
// whose words end in a zero byte (empty for one that has ended and waits to be waited for).
std::vector<std::pair<pid_t, std::string>> Children() {
    std::vector<std::pair<pid_t, std::string>> children;
    const std::string self = std::to_string(::getpid());
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry->path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (name) state ppid ...: the name may hold blanks and parentheses, the last ')' ends
        // it.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(close + 1));
        std::string state;
        std::string parent;
        fields >> state >> parent;
        if (parent != self) {
            continue;
        }
        std::ifstream commandLine(entry->path() / "cmdline");
        std::stringstream words;
        words << commandLine.rdbuf();
        children.emplace_back(static_cast<pid_t>(std::stol(name)), words.str());
    }
    return children;
}

} // namespace

AdoptedBuilds::AdoptedBuilds() {
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        throw std::runtime_error("this process cannot take over its children's children");
    }
}

AdoptedBuilds::~AdoptedBuilds() {
    for (const auto& [process, words] : Children()) {
        if (words.find("--build-later=") != std::string::npos || words.empty()) {
            ::kill(process, SIGKILL);
            ::waitpid(process, nullptr, 0);
        }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

std::vector<pid_t> AdoptedBuilds::Living() const {
    std::vector<pid_t> living;
    for (const auto& [process, words] : Children()) {
        if (words.find("--build-later=") != std::string::npos) {
            living.push_back(process);
        }
    }
    return living;
}

int AdoptedBuilds::WaitFor(pid_t process) {
    const auto deadline = std::chrono::steady_clock::now() + BackgroundPatience;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t ended = ::waitpid(process, &status, WNOHANG);
        if (ended == process) {
            return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
        }
        if (ended < 0 && errno != EINTR) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(process, SIGKILL);
    ::waitpid(process, nullptr, 0);
    return -1;
}

FolderWatch::FolderWatch(const std::filesystem::path& folder, std::uint32_t mask, bool blocking)
    : FDescriptor(::inotify_init1(IN_CLOEXEC | (blocking ? 0 : IN_NONBLOCK))) {
    ::inotify_add_watch(FDescriptor, folder.c_str(), mask);
}

FolderWatch::~FolderWatch() {
    ::close(FDescriptor);
}

bool FolderWatch::WaitFor(const std::function<bool(const std::string& name)>& wanted,
                          std::chrono::milliseconds patience) const {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{FDescriptor, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        if (std::ranges::any_of(EventNames(FDescriptor), wanted)) {
            return true;
        }
    }
}

std::vector<std::string> EventNames(int descriptor) {
    std::vector<std::string> names;
    alignas(inotify_event) std::array<char, 1 << 16> buffer{};
    const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
    for (std::size_t at = 0; got > 0 && at < static_cast<std::size_t>(got);) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        names.emplace_back(event->len > 0 ? event->name : "");
        at += sizeof(inotify_event) + event->len;
    }
    return names;
}

std::vector<std::string> TemporaryFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (TemporaryTableFileOf(entry.path().filename().string())) {
            found.push_back(entry.path().filename().string());
        }
    }
    return found;
}

} // namespace qx::solver::test
