#include "command/CommandLine.h"

namespace qx::solver {

CommandLine ReadCommandLine(std::span<const std::string> args) {
    CommandLine line;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            line.Files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            line.Wanted = CommandLine::Action::Help;
            return line;
        } else if (arg == "--version") {
            line.Wanted = CommandLine::Action::Version;
            return line;
        } else {
            line.Wanted = CommandLine::Action::Usage;
            line.Problem = CommandLine::Fault::UnknownOption;
            line.Option = arg;
            return line;
        }
    }
    if (line.Files.empty()) {
        line.Wanted = CommandLine::Action::Usage;
        line.Problem = CommandLine::Fault::NoFile;
    }
    return line;
}

} // namespace qx::solver
