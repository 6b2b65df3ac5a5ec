// The detached start on Linux: posix_spawn with a session of its own (POSIX_SPAWN_SETSID), the
// channel back a pipe that the program started holds as its standard output.
#include "command/DetachedStart.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

namespace qx::solver {

namespace {

// Standard input and error are opened on it at the start, and standard output is pointed at it
// later by TellStarterUnderWay.
constexpr const char* NullDevice = "/dev/null";

// The file actions and attributes of a spawn, destroyed with the object.
class SpawnSettings {
public:
    // Either init may fail by itself, so each has its own flag: the destructor destroys only what
    // was made, and Detached refuses to go on unless both were.
    SpawnSettings() {
        FActionsMade = ::posix_spawn_file_actions_init(&FActions) == 0;
        FAttributesMade = ::posix_spawnattr_init(&FAttributes) == 0;
    }
    // A copy would destroy the same actions and attributes a second time.
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    ~SpawnSettings() {
        if (FActionsMade) {
            ::posix_spawn_file_actions_destroy(&FActions);
        }
        if (FAttributesMade) {
            ::posix_spawnattr_destroy(&FAttributes);
        }
    }

    // The standard streams, the working folder, the other files, the session and the signals of
    // the program started; false when one of them cannot be set.
    bool Detached(int channel) {
        if (!FActionsMade || !FAttributesMade) {
            return false;
        }
        // A process started takes over the caller's signal mask; the empty one keeps a signal
        // blocked here from staying blocked there.
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        // A signal ignored in this process would stay ignored across the start, so these four are
        // put back to their defaults.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
            sigaddset(&defaults, signal);
        }
        const short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        // The actions run in the order they are added. The channel must be copied onto standard
        // output before everything from descriptor 3 up is closed, since that takes the channel's
        // own descriptor along. The folder changes before the program is executed, so a relative
        // program path would be looked up from the root.
        return ::posix_spawn_file_actions_addopen(&FActions, STDIN_FILENO, NullDevice, O_RDONLY,
                                                  0) == 0 &&
               ::posix_spawn_file_actions_adddup2(&FActions, channel, STDOUT_FILENO) == 0 &&
               ::posix_spawn_file_actions_addopen(&FActions, STDERR_FILENO, NullDevice, O_WRONLY,
                                                  0) == 0 &&
               ::posix_spawn_file_actions_addchdir_np(&FActions, "/") == 0 &&
               ::posix_spawn_file_actions_addclosefrom_np(&FActions, STDERR_FILENO + 1) == 0 &&
               ::posix_spawnattr_setflags(&FAttributes, flags) == 0 &&
               ::posix_spawnattr_setsigmask(&FAttributes, &none) == 0 &&
               ::posix_spawnattr_setsigdefault(&FAttributes, &defaults) == 0;
    }

    const posix_spawn_file_actions_t* Actions() const { return &FActions; }
    const posix_spawnattr_t* Attributes() const { return &FAttributes; }

private:
    posix_spawn_file_actions_t FActions{};
    posix_spawnattr_t FAttributes{};
    bool FActionsMade = false;
    bool FAttributesMade = false;
};

// Reads `channel` until its writer lets go of it, for `patience` at most.
void WaitForTheEnd(int channel, std::chrono::milliseconds patience) {
    // One fixed deadline: neither an interrupted wait nor a byte that arrives makes the wait
    // longer.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is held at 0 or more, because poll takes a negative timeout as waiting
        // without end.
        pollfd ready{channel, POLLIN, 0};
        const int polled =
            ::poll(&ready, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        // 0 means that patience ran out, a negative value that poll failed; either way the starter
        // simply goes on.
        if (polled <= 0) {
            return;
        }
        char byte = 0;
        const ssize_t got = ::read(channel, &byte, 1);
        // A read of 0 bytes comes once no process holds the write end. Bytes that do arrive are
        // dropped, and the loop waits on.
        if (got == 0 || (got < 0 && errno != EINTR)) {
            return;
        }
    }
}

} // namespace

bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& args,
                   std::chrono::milliseconds patience) {
    std::array<int, 2> channel{};
    // Close-on-exec keeps both ends out of programs that other threads start meanwhile; the copy
    // made as the child's standard output does not carry the flag.
    if (::pipe2(channel.data(), O_CLOEXEC) != 0) {
        return false;
    }
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    // One entry more than there are words, so that the list ends in the null pointer that
    // posix_spawn needs. The entries point into `words`, which must not change until the spawn is
    // done.
    std::vector<char*> argv(words.size() + 1, nullptr);
    std::ranges::transform(words, argv.begin(), [](std::string& word) { return word.data(); });
    SpawnSettings settings;
    pid_t child = -1;
    const bool started = settings.Detached(channel[1]) &&
                         ::posix_spawn(&child, words.front().c_str(), settings.Actions(),
                                       settings.Attributes(), argv.data(), environ) == 0;
    ::close(channel[1]);
    // This process's own write end is closed before the wait: while it was open, the end of the
    // channel could not be seen and the wait would last the whole of `patience`.
    if (started) {
        WaitForTheEnd(channel[0], patience);
    }
    ::close(channel[0]);
    return started;
}

void TellStarterUnderWay() {
    const int null = ::open(NullDevice, O_WRONLY | O_CLOEXEC);
    // Replacing standard output closes the channel's write end, which the starter reads as the
    // end. If the null device cannot be opened, the channel stays held and the starter waits until
    // its patience runs out or this program ends.
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
}

} // namespace qx::solver
