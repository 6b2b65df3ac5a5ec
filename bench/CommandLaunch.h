// What qx-solve is started with by the benchmarks and the program tests: its words, and an
// environment whose cache folder is one of the caller's.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qx::bench {

// The argument and environment lists of `program` run with `args`, the variable
// XDG_CACHE_HOME=`cache` first and then each of `inherited` ("NAME=value") but another
// XDG_CACHE_HOME, as execve and posix_spawn take them. They point into the object, which must
// outlive the start.
class CommandLaunch {
public:
    CommandLaunch(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& cache,
                  const std::vector<std::string>& inherited = {})
        : FWords{program} {
        FWords.insert(FWords.end(), args.begin(), args.end());
        FVariables.push_back(std::string(CacheVariable) + cache.string());
        for (const std::string& variable : inherited) {
            if (!std::string_view(variable).starts_with(CacheVariable)) {
                FVariables.push_back(variable);
            }
        }
        for (std::string& word : FWords) {
            FArgv.push_back(word.data());
        }
        FArgv.push_back(nullptr);
        for (std::string& variable : FVariables) {
            FEnvp.push_back(variable.data());
        }
        FEnvp.push_back(nullptr);
    }
    CommandLaunch(const CommandLaunch&) = delete;
    CommandLaunch& operator=(const CommandLaunch&) = delete;

    const char* Program() const { return FWords.front().c_str(); }
    char* const* Argv() const { return FArgv.data(); }
    char* const* Envp() const { return FEnvp.data(); }

private:
    static constexpr std::string_view CacheVariable = "XDG_CACHE_HOME=";

    std::vector<std::string> FWords;
    std::vector<std::string> FVariables;
    std::vector<char*> FArgv;
    std::vector<char*> FEnvp;
};

} // namespace qx::bench
