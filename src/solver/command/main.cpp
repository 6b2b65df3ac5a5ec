// qx-solve: solves the saved games and positions named on its command line.
#include "command/BackgroundPriority.h"
#include "command/DetachedStart.h"
#include "command/InstalledTables.h"
#include "command/LaterBuild.h"
#include "command/Program.h"
#include "command/ProgramPath.h"
#include "command/ProgramStart.h"
#include "command/SignalWatch.h"
#include "command/SolveCommand.h"
#include "command/StandardStreams.h"
#include "command/Terminal.h"
#include "command/Texts.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // Before any other thread starts, so that every thread leaves the signals to it.
    qx::solver::SignalWatch signals;
    const qx::solver::StandardStreams streams;
    const std::vector<std::string> args = qx::solver::CommandArguments(argc, argv);
    qx::solver::SolveEnvironment environment;
    environment.Cache = qx::solver::EnvironmentVariable;
    if (const std::optional<std::filesystem::path> program = qx::solver::ProgramPath()) {
        environment.InstalledTables = qx::solver::InstalledTablesFolder(*program);
        // The tables for later are built by this program again, in the background.
        environment.Later.Start = [path = *program](const std::vector<std::string>& words) {
            return qx::solver::StartDetached(path, words, qx::solver::LaterStartPatience);
        };
    }
    environment.Later.UnderWay = qx::solver::TellStarterUnderWay;
    environment.Later.Lower = qx::solver::LowerToBackgroundPriority;
    const qx::solver::ErrorTerminal terminal = qx::solver::StandardErrorTerminal();
    environment.Console.Terminal = terminal.Terminal;
    if (terminal.Columns) {
        environment.Console.Columns = *terminal.Columns;
    }
    if (const qx::solver::ErrorTerminal output = qx::solver::StandardOutputTerminal();
        output.Terminal) {
        constexpr int UsualColumns = 80;
        environment.OutputColumns = output.Columns.value_or(UsualColumns);
    }
    environment.InputTerminal = qx::solver::StandardInputIsTerminal();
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
