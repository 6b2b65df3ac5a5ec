#include "command/CommandLine.h"

#include <cstdint>

namespace qx::solver {

namespace {

constexpr std::string_view TimeLimitOption = "--time-limit";
constexpr int MostDecimals = 3; // milliseconds

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<std::chrono::milliseconds> ReadSeconds(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || (point != std::string_view::npos && decimals.empty()) ||
        decimals.size() > MostDecimals) {
        return std::nullopt;
    }
    const auto longest = static_cast<std::uint64_t>(LongestTimeLimit.count());
    std::uint64_t millis = 0;
    for (const char c : whole) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        millis = millis * 10 + static_cast<std::uint64_t>(c - '0') * 1000;
        if (millis > longest) {
            return std::nullopt;
        }
    }
    std::uint64_t scale = 100;
    for (const char c : decimals) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        millis += static_cast<std::uint64_t>(c - '0') * scale;
        scale /= 10;
    }
    if (millis > longest) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(millis));
}

CommandLine ReadCommandLine(std::span<const std::string> args) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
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
        } else if (arg == TimeLimitOption ||
                   (arg.starts_with(TimeLimitOption) && arg[TimeLimitOption.size()] == '=')) {
            const bool joined = arg != TimeLimitOption;
            const bool given = joined || at + 1 < args.size();
            const std::string value = joined  ? arg.substr(TimeLimitOption.size() + 1)
                                      : given ? args[++at]
                                              : "";
            line.TimeLimit = given ? ReadSeconds(value) : std::nullopt;
            if (!line.TimeLimit) {
                line.Wanted = CommandLine::Action::Usage;
                line.Problem = CommandLine::Fault::BadTimeLimit;
                line.Option = value;
                return line;
            }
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
