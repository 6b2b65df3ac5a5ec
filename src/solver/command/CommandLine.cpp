#include "command/CommandLine.h"

#include <charconv>
#include <string_view>

namespace qx::solver {

namespace {

constexpr std::string_view ThreadsOption = "--threads";
constexpr std::string_view ThreadsWithValue = "--threads=";
constexpr std::string_view LaterOption = "--build-later=";

// The number of workers `text` asks for: digits alone, 1 to MaxThreads.
std::optional<unsigned> ThreadCount(std::string_view text) {
    unsigned count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || count < 1 ||
        count > MaxThreads) {
        return std::nullopt;
    }
    return count;
}

} // namespace

CommandLine ReadCommandLine(std::span<const std::string> args) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
        if (!optionsEnded && (arg == ThreadsOption || arg.starts_with(ThreadsWithValue))) {
            std::string given;
            if (arg != ThreadsOption) {
                given = arg.substr(ThreadsWithValue.size());
            } else if (at + 1 < args.size()) {
                given = args[++at];
            }
            line.Threads = ThreadCount(given);
            if (!line.Threads) {
                line.Wanted = CommandLine::Action::Usage;
                line.Problem = CommandLine::Fault::BadThreads;
                line.Option = given;
                return line;
            }
            continue;
        }
        if (!optionsEnded && arg.starts_with(LaterOption) &&
            std::filesystem::path(arg.substr(LaterOption.size())).is_absolute()) {
            line.LaterCache = arg.substr(LaterOption.size());
            continue;
        }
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
    } else if (!line.LaterCache.empty()) {
        line.Wanted = CommandLine::Action::BuildLater;
    }
    return line;
}

} // namespace qx::solver
