#include "command/InstalledTables.h"
#include "command/Program.h"
#include "command/SignalWatch.h"
#include "command/SolveCommand.h"
#include "command/Texts.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    // Before any other thread starts, so that every thread leaves the signals to it.
    qx::solver::SignalWatch signals;
    const std::vector<std::string> args(argv + 1, argv + argc);
    qx::solver::SolveEnvironment environment;
    environment.Cache.XdgCacheHome = Variable("XDG_CACHE_HOME");
    environment.Cache.Home = Variable("HOME");
    std::error_code unknown;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (!unknown) {
        environment.InstalledTables = qx::solver::InstalledTablesFolder(program);
    }
    environment.Console.Terminal = ::isatty(STDERR_FILENO) != 0;
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        environment.Console.Columns = size.ws_col;
    }
    environment.Signals = &signals;
    try {
        return qx::solver::RunSolveCommand(args, std::cout, std::cerr, environment);
    } catch (const std::exception& error) {
        // Each file's own failures are reported with the file; this is for what comes before.
        std::cerr << qx::solver::ProgramName << ": " << qx::solver::texts::FailureReason(error)
                  << "\n";
        return qx::solver::StatusInternal;
    }
}
