#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qx::solver::test {

// How long a test waits for what another process must do before it fails: it only keeps a
// broken test from hanging.
inline constexpr std::chrono::minutes Patience{2};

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
// that table does, until it is killed.
class LockHolder {
public:
    LockHolder(const std::filesystem::path& folder, const std::string& name);
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder();

    // Ends it as `kill -9` does.
    void Kill();

private:
    pid_t FChild = -1;
};

} // namespace qx::solver::test
