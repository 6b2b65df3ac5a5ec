// What the program was started with, on Windows: the system's UTF-16, as UTF-8.
#include "base/Utf16.h"
#include "command/ProgramStart.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

namespace qx::solver {

std::vector<std::string> CommandArguments(int /*argc*/, char** /*argv*/) {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (words == nullptr) {
        return arguments;
    }
    for (int at = 1; at < count; ++at) {
        arguments.push_back(Utf8Of(words[at]));
    }
    LocalFree(static_cast<HLOCAL>(words));
    return arguments;
}

std::optional<std::string> EnvironmentVariable(std::string_view name) {
    const std::wstring wideName = Utf16Of(name);
    std::wstring value(256, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(),
                                                     static_cast<DWORD>(value.size()));
        if (length == 0) {
            // Set but empty, or not set at all.
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
                return std::nullopt;
            }
            return std::string();
        }
        // Too small a buffer: the length asked for counts the ending zero.
        if (length < value.size()) {
            value.resize(length);
            return Utf8Of(value);
        }
        value.resize(length);
    }
}

} // namespace qx::solver
