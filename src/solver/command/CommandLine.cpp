#include "command/CommandLine.h"

#include "base/BoardSizes.h"
#include "base/FileName.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace qx::solver {

namespace {

constexpr int MostDecimals = 3; // milliseconds

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits alone, all of them the number: no sign, no blank, nothing after them.
template <typename Number> std::optional<Number> WholeNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    if (text.empty() || !IsDigit(text.front())) {
        return std::nullopt;
    }
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// "4x4", with "X" or "×" as well, each side from 1 to MaxGridSide.
bool ReadSize(std::string_view text, int& cols, int& rows) {
    for (const std::string_view by : {"x", "X", "×"}) {
        const std::size_t at = text.find(by);
        if (at == std::string_view::npos) {
            continue;
        }
        const auto first = WholeNumber<int>(text.substr(0, at));
        const auto second = WholeNumber<int>(text.substr(at + by.size()));
        if (!first || !second || *first < 1 || *second < 1 || *first > MaxGridSide ||
            *second > MaxGridSide) {
            return false;
        }
        cols = *first;
        rows = *second;
        return true;
    }
    return false;
}

// The number of workers `text` asks for: digits alone, 1 to MaxThreads.
std::optional<unsigned> ThreadCount(std::string_view text) {
    const std::optional<unsigned> count = WholeNumber<unsigned>(text);
    if (!count || *count < 1 || *count > MaxThreads) {
        return std::nullopt;
    }
    return count;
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

namespace {

class Reader {
public:
    explicit Reader(std::span<const std::string> args) : FArgs(args) {}

    CommandLine Read() {
        for (FAt = 0; FAt < FArgs.size() && !Decided(); ++FAt) {
            ReadOne(FArgs[FAt]);
        }
        if (!Decided()) {
            Settle();
        }
        return FLine;
    }

private:
    bool Decided() const {
        return FLine.Wanted == CommandLine::Action::Help ||
               FLine.Wanted == CommandLine::Action::Version ||
               FLine.Wanted == CommandLine::Action::Usage;
    }

    void Fail(CommandLine::Fault fault, std::string option, std::string value = {},
              std::string other = {}) {
        FLine.Wanted = CommandLine::Action::Usage;
        FLine.Problem = fault;
        FLine.Option = std::move(option);
        FLine.Value = std::move(value);
        FLine.Other = std::move(other);
    }

    // The value of the option `name`: joined to it, else the next argument.
    std::optional<std::string> Value(const std::string& name,
                                     const std::optional<std::string>& joined) {
        if (joined) {
            return joined;
        }
        if (FAt + 1 >= FArgs.size()) {
            Fail(CommandLine::Fault::MissingValue, name);
            return std::nullopt;
        }
        return FArgs[++FAt];
    }

    void ReadOne(const std::string& arg) {
        if (FOptionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            FPlain.push_back({false, arg});
            return;
        }
        if (arg == "--") {
            FOptionsEnded = true;
            return;
        }
        if (arg == "-h" || arg == "--help") {
            FLine.Wanted = CommandLine::Action::Help;
            return;
        }
        if (arg == "--version") {
            FLine.Wanted = CommandLine::Action::Version;
            return;
        }
        std::string name = arg;
        std::optional<std::string> joined;
        if (arg.starts_with("--")) {
            if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
                name = arg.substr(0, equals);
                joined = arg.substr(equals + 1);
            }
        } else if (arg.starts_with("-p") && arg.size() > 2) {
            name = "-p";
            joined = arg.substr(2);
        }
        const auto flag = [&](bool& set) {
            if (joined) {
                Fail(CommandLine::Fault::BadValue, name, *joined);
            } else {
                set = true;
            }
        };
        if (name == "-p" || name == "--position") {
            if (const auto value = Value(name, joined)) {
                FPlain.push_back({true, *value});
            }
        } else if (name == "--text") {
            flag(FLine.AsText);
        } else if (name == "--json") {
            flag(FLine.Json);
        } else if (name == "--check") {
            flag(FCheck);
        } else if (name == "--show") {
            if (!joined) {
                FLine.Show = CommandLine::Showing::Start;
            } else if (*joined == "all") {
                FLine.Show = CommandLine::Showing::EveryMove;
            } else {
                Fail(CommandLine::Fault::BadValue, name, *joined);
            }
        } else if (name == "--moves") {
            FMovesGiven = true;
            if (const auto value = Value(name, joined)) {
                if (*value == "tiles") {
                    FLine.Notation = MoveNotation::Tiles;
                } else if (*value == "dirs") {
                    FLine.Notation = MoveNotation::Directions;
                } else {
                    Fail(CommandLine::Fault::BadValue, name, *value);
                }
            }
        } else if (name == "--new") {
            FNew = true;
            if (const auto value = Value(name, joined)) {
                if (!ReadSize(*value, FLine.NewCols, FLine.NewRows)) {
                    Fail(CommandLine::Fault::BadValue, name, *value);
                }
            }
        } else if (name == "--seed") {
            if (const auto value = Value(name, joined)) {
                FLine.Seed = WholeNumber<std::uint64_t>(*value);
                if (!FLine.Seed) {
                    Fail(CommandLine::Fault::BadValue, name, *value);
                }
            }
        } else if (name == "--distance") {
            if (const auto value = Value(name, joined)) {
                FLine.Distance = WholeNumber<int>(*value);
                if (!FLine.Distance) {
                    Fail(CommandLine::Fault::BadValue, name, *value);
                }
            }
        } else if (name == "--threads") {
            // Nothing after it is a count not given, told as a bad count is.
            const std::string given =
                joined ? *joined : (FAt + 1 < FArgs.size() ? FArgs[++FAt] : std::string());
            FLine.Threads = ThreadCount(given);
            if (!FLine.Threads) {
                Fail(CommandLine::Fault::BadThreads, name, given);
            }
        } else if (name == "--time-limit") {
            const std::string given =
                joined ? *joined : (FAt + 1 < FArgs.size() ? FArgs[++FAt] : std::string());
            FLine.TimeLimit = ReadSeconds(given);
            if (!FLine.TimeLimit) {
                Fail(CommandLine::Fault::BadTimeLimit, name, given);
            }
        } else if (name == "--build-later" && joined && PathOfName(*joined).is_absolute()) {
            FLine.LaterCache = PathOfName(*joined);
        } else {
            Fail(CommandLine::Fault::UnknownOption, arg);
        }
    }

    // Once every argument is read: what the options ask for together.
    void Settle() {
        using Fault = CommandLine::Fault;
        if (!FLine.LaterCache.empty()) {
            if (FPlain.empty()) {
                return Fail(Fault::NoFile, {});
            }
            FLine.Wanted = CommandLine::Action::BuildLater;
            FLine.Inputs = FPlain;
            return;
        }
        const auto typed = static_cast<std::size_t>(
            std::count_if(FPlain.begin(), FPlain.end(),
                          [](const CommandLine::Input& input) { return input.Typed; }));
        if (FNew) {
            if (FCheck) {
                return Fail(Fault::NotTogether, "--check", {}, "--new");
            }
            if (typed > 0) {
                return Fail(Fault::NotTogether, "--position", {}, "--new");
            }
            if (FLine.Json) {
                return Fail(Fault::NotTogether, "--json", {}, "--new");
            }
            if (FMovesGiven) {
                return Fail(Fault::NotTogether, "--moves", {}, "--new");
            }
            if (FPlain.empty()) {
                return Fail(Fault::NoNewFile, "--new");
            }
            if (FPlain.size() > 1) {
                return Fail(Fault::NewFiles, "--new", FPlain[1].Text);
            }
            FLine.Wanted = CommandLine::Action::New;
            FLine.NewFile = FPlain.front().Text;
            return;
        }
        if (FLine.Seed) {
            return Fail(Fault::OnlyWith, "--seed", {}, "--new");
        }
        if (FLine.Distance) {
            return Fail(Fault::OnlyWith, "--distance", {}, "--new");
        }
        if (FCheck) {
            if (typed > 1) {
                return Fail(Fault::OnePosition, "--check");
            }
            if (FPlain.empty()) {
                return Fail(Fault::NoPosition, "--check");
            }
            FLine.Wanted = CommandLine::Action::Check;
            // The position: the one typed, else the first file; every other argument is moves.
            for (const CommandLine::Input& input : FPlain) {
                if (input.Typed || (typed == 0 && FLine.Inputs.empty())) {
                    FLine.Inputs.push_back(input);
                } else {
                    FLine.Moves.push_back(input.Text);
                }
            }
            return;
        }
        if (FPlain.empty()) {
            return Fail(Fault::NoFile, {});
        }
        FLine.Inputs = FPlain;
    }

    std::span<const std::string> FArgs;
    std::size_t FAt = 0;
    bool FOptionsEnded = false;
    bool FCheck = false;
    bool FNew = false;
    bool FMovesGiven = false;
    std::vector<CommandLine::Input> FPlain; // the files and typed positions, in order
    CommandLine FLine;
};

} // namespace

CommandLine ReadCommandLine(std::span<const std::string> args) {
    return Reader(args).Read();
}

} // namespace qx::solver
