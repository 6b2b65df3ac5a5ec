// What ProgramRunning.h offers on Windows: a process of its own that holds a table lock
// (qx_lock_holder.exe, beside the tests' program). Programs run on a terminal have no Windows
// side: those tests are POSIX systems' alone.
#include "ProgramRunning.h"
#include "base/Utf16.h"
#include "command/ProgramPath.h"

#include <stdexcept>
#include <string>
#include <windows.h>

namespace qx::solver::test {

LockHolder::LockHolder(const std::filesystem::path& folder, const std::string& name,
                       std::optional<double> share) {
    const std::optional<std::filesystem::path> tests = ProgramPath();
    if (!tests) {
        throw std::runtime_error("the tests' own path is unknown");
    }
    const std::filesystem::path holder = tests->parent_path() / "qx_lock_holder.exe";
    std::wstring command =
        L"\"" + holder.native() + L"\" \"" + folder.native() + L"\" \"" + Utf16Of(name) + L"\"";
    if (share) {
        command += L" " + std::to_wstring(*share);
    }
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (CreatePipe(&readEnd, &writeEnd, &inherited, 0) == FALSE) {
        throw std::runtime_error("no pipe");
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(holder.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process) != FALSE;
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        throw std::runtime_error("the lock holder did not start");
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    FChild = static_cast<pid_t>(process.dwProcessId);
    char byte = 0;
    DWORD got = 0;
    const bool holding = ReadFile(readEnd, &byte, 1, &got, nullptr) != FALSE && got == 1;
    CloseHandle(readEnd);
    if (!holding) {
        Kill();
        throw std::runtime_error("the lock could not be taken");
    }
}

LockHolder::~LockHolder() {
    Kill();
}

// Ended as TerminateProcess ends a program, which is as sudden as `kill -9`. The holder ends
// only so: its process id is its own until then.
void LockHolder::Kill() {
    if (FChild <= 0) {
        return;
    }
    const HANDLE process =
        OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(FChild));
    if (process != nullptr) {
        TerminateProcess(process, 137);
        WaitForSingleObject(process, INFINITE);
        CloseHandle(process);
    }
    FChild = -1;
}

} // namespace qx::solver::test
