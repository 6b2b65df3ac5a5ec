#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qx::solver::test {

// How long a test waits for what another process must do before it fails: it only keeps a
// broken test from hanging.
inline constexpr std::chrono::minutes Patience{2};
// The same for what a build in the background must do: at the lowest priority, it may be slow on
// a busy machine.
inline constexpr std::chrono::minutes BackgroundPatience{10};

// Where a program started by a test writes.
enum class Output {
    Pipes,    // standard output and standard error each into a pipe
    Terminal, // both onto one pseudo-terminal (80 columns unless told)
    TypedIn,  // the same, and standard input from that terminal: what Type() types
    FullDisk, // standard output onto /dev/full, standard error into a pipe
    Closed,   // standard output closed, standard error into a pipe
};

// A program started with `args`, standard input from `input`, and no other environment than
// XDG_CACHE_HOME=`cache`, as a user runs it; on a terminal `columns` wide.
class ProgramRun {
public:
    ProgramRun(const std::string& program, const std::vector<std::string>& args,
               const std::filesystem::path& cache, Output output = Output::Pipes,
               const std::string& input = {}, int columns = 80);
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun();

    pid_t Process() const { return FChild; }

    // On a terminal: reads what it receives until `text` has come; false when the program
    // ended first, or Patience passed.
    bool ReadUntil(const std::string& text);

    // On a terminal: types `keys` on it, as a user at its keyboard.
    void Type(const std::string& keys);

    // Reads what is left and waits for the end: the status as the shell tells it (128 and the
    // number of the signal that ended the program, if one did).
    int Finish();

    // On a terminal everything it received; else standard output.
    const std::string& Out() const { return FOut; }
    const std::string& Err() const { return FErr; }

private:
    pid_t FChild = -1;
    int FOutChannel = -1; // the pipe of standard output, or the terminal's master side
    int FErrChannel = -1;
    std::string FOut;
    std::string FErr;
    int FStatus = -1;
};

// A process of its own that holds the lock of table file `name` in `folder`, as a run building
// that table does, until it is killed; with `share`, it publishes that share of its build under
// the lock, as such a run does.
class LockHolder {
public:
    LockHolder(const std::filesystem::path& folder, const std::string& name,
               std::optional<double> share = std::nullopt);
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder();

    // Ends it as `kill -9` does.
    void Kill();

private:
    pid_t FChild = -1;
};

// A copy of the built qx-solve in a folder of its own, made once: the program as a user who
// unpacked it alone has it, without the tables that its build tree holds beside it.
const std::string& ProgramAlone();

// For its life, this process takes over the processes that its children leave behind when they
// end (it is a child subreaper): the builds that a run of qx-solve starts in the background become
// its children, to be waited for or ended. Those still there at its end are killed and waited
// for, so that no test leaves a process behind.
class AdoptedBuilds {
public:
    AdoptedBuilds();
    AdoptedBuilds(const AdoptedBuilds&) = delete;
    AdoptedBuilds& operator=(const AdoptedBuilds&) = delete;
    ~AdoptedBuilds();

    // The builds of qx-solve for later (--build-later) that are children of this process now
    // and have not ended.
    std::vector<pid_t> Living() const;

    // Waits for the end of `process`, a child of this process, for BackgroundPatience at most:
    // its status as the shell tells it, or -1 when it had to be killed.
    static int WaitFor(pid_t process);
};

// Events `mask` (inotify's) of the files of `folder`, from now on.
class FolderWatch {
public:
    FolderWatch(const std::filesystem::path& folder, std::uint32_t mask, bool blocking);
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch();
    int Descriptor() const { return FDescriptor; }

    // Waits, `patience` at most, for an event of a file whose name `wanted` takes: whether one
    // came.
    bool WaitFor(const std::function<bool(const std::string& name)>& wanted,
                 std::chrono::milliseconds patience = Patience) const;

private:
    int FDescriptor;
};

// The names of the events of an inotify descriptor that have come, in order; of a blocking
// descriptor, waits for one.
std::vector<std::string> EventNames(int descriptor);

// The temporary table files in `folder`, by name.
std::vector<std::string> TemporaryFilesIn(const std::filesystem::path& folder);

} // namespace qx::solver::test
