// The detached start on Windows: CreateProcessW without a console, in a process group of its
// own, out of the caller's job where it may leave it; the channel back an anonymous pipe that the
// program started holds as its standard output.
#include "base/Utf16.h"
#include "command/DetachedStart.h"

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <windows.h>

namespace qx::solver {

namespace {

// `word` as CommandLineToArgvW reads it back: as it is when it needs no quotes, else in quotes,
// with the backslashes before a quote (or before the closing one) doubled and the quote escaped.
std::wstring Quoted(const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return word;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t character : word) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        if (character == L'"') {
            quoted.append(2 * backslashes + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        backslashes = 0;
        quoted += character;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

// The command line of `program` and `args`. The program's own name is read up to its closing
// quote, with no escapes: a path holds no quote.
std::wstring CommandLineOf(const std::filesystem::path& program,
                           const std::vector<std::string>& args) {
    std::wstring line = L"\"" + program.native() + L"\"";
    for (const std::string& arg : args) {
        line += L" " + Quoted(Utf16Of(arg));
    }
    return line;
}

// A handle, closed with the object.
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle) : FHandle(handle) {}
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { Close(); }

    HANDLE Get() const { return FHandle; }
    HANDLE* Out() { return &FHandle; }
    bool Valid() const { return FHandle != nullptr && FHandle != INVALID_HANDLE_VALUE; }
    void Close() {
        if (Valid()) {
            CloseHandle(FHandle);
        }
        FHandle = nullptr;
    }

private:
    HANDLE FHandle = nullptr;
};

// The list of the handles that the program started inherits, and no other.
class InheritedHandles {
public:
    explicit InheritedHandles(std::array<HANDLE, 2> handles) : FHandles(handles) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        FStorage.resize(size);
        FList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(FStorage.data());
        FMade = size > 0 && InitializeProcThreadAttributeList(FList, 1, 0, &size) != FALSE;
        FSet = FMade && UpdateProcThreadAttribute(FList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                  FHandles.data(), sizeof FHandles, nullptr,
                                                  nullptr) != FALSE;
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    ~InheritedHandles() {
        if (FMade) {
            DeleteProcThreadAttributeList(FList);
        }
    }

    // Nothing where the system cannot keep such a list: the inheritable handles of this
    // process are inherited then, which are only these, the program making no other so.
    LPPROC_THREAD_ATTRIBUTE_LIST List() const { return FSet ? FList : nullptr; }

private:
    std::array<HANDLE, 2> FHandles;
    std::vector<char> FStorage;
    LPPROC_THREAD_ATTRIBUTE_LIST FList = nullptr;
    bool FMade = false;
    bool FSet = false;
};

// Reads `channel` until its writer lets go of it or `process` ends, for `patience` at most.
void WaitForTheEnd(HANDLE channel, HANDLE process, std::chrono::milliseconds patience) {
    constexpr DWORD Step = 10; // milliseconds: an anonymous pipe cannot be waited for
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        DWORD waiting = 0;
        if (PeekNamedPipe(channel, nullptr, 0, nullptr, &waiting, nullptr) == FALSE) {
            return; // broken: the writer let go of it
        }
        if (waiting > 0) {
            std::array<char, 64> bytes{};
            DWORD got = 0;
            if (ReadFile(channel, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) ==
                FALSE) {
                return;
            }
            continue;
        }
        if (WaitForSingleObject(process, Step) == WAIT_OBJECT_0) {
            return;
        }
    }
}

} // namespace

bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& args,
                   std::chrono::milliseconds patience) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    OwnedHandle null(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    OwnedHandle readEnd;
    OwnedHandle writeEnd;
    if (!null.Valid() || CreatePipe(readEnd.Out(), writeEnd.Out(), &inheritable, 0) == FALSE ||
        SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0) == FALSE) {
        return false;
    }
    const InheritedHandles inherited({null.Get(), writeEnd.Get()});
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = null.Get();
    startup.StartupInfo.hStdOutput = writeEnd.Get();
    startup.StartupInfo.hStdError = null.Get();
    startup.lpAttributeList = inherited.List();
    DWORD flags =
        DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT;
    if (startup.lpAttributeList != nullptr) {
        flags |= EXTENDED_STARTUPINFO_PRESENT;
    } else {
        startup.StartupInfo.cb = sizeof startup.StartupInfo;
    }
    const std::wstring folder = program.parent_path().native();
    PROCESS_INFORMATION process{};
    bool started = false;
    // Out of the caller's job first, so that a console or a runner that ends its job's
    // processes leaves the build be; a job that lets none break away starts it inside.
    for (const DWORD breakaway : {static_cast<DWORD>(CREATE_BREAKAWAY_FROM_JOB), DWORD{0}}) {
        std::wstring line = CommandLineOf(program, args);
        started =
            CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, flags | breakaway,
                           nullptr, folder.c_str(), &startup.StartupInfo, &process) != FALSE;
        if (started) {
            break;
        }
    }
    writeEnd.Close();
    null.Close();
    if (!started) {
        return false;
    }
    const OwnedHandle thread(process.hThread);
    const OwnedHandle child(process.hProcess);
    WaitForTheEnd(readEnd.Get(), child.Get(), patience);
    return true;
}

void TellStarterUnderWay() {
    std::cout.flush();
    std::fflush(stdout);
    const HANDLE channel = GetStdHandle(STD_OUTPUT_HANDLE);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime gives a handle as an integer
    auto* const runtimes = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
    const int null = _open("NUL", _O_WRONLY | _O_BINARY);
    if (null < 0) {
        return;
    }
    // The C runtime's standard output, which holds the channel's handle too, onto NUL; its
    // handle of the channel is closed so.
    _dup2(null, _fileno(stdout));
    _close(null);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime gives a handle as an integer
    SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
    if (channel != runtimes && channel != nullptr && channel != INVALID_HANDLE_VALUE) {
        CloseHandle(channel);
    }
}

} // namespace qx::solver
