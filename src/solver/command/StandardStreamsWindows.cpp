// The standard streams on Windows: binary, and on a console UTF-16 through the console's calls.
#include "base/SystemErrors.h"
#include "base/Utf16.h"
#include "command/StandardStreams.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>
#include <windows.h>

namespace qx::solver {

namespace {

// The length of the part of `bytes` that ends with a whole character: a character whose last
// bytes are yet to come waits for them.
std::size_t WholeCharacters(const std::string& bytes) {
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= std::min<std::size_t>(size, 4); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0U) == 0x80U) {
            continue; // a continuation byte: its lead comes before
        }
        std::size_t length = 1;
        if ((byte & 0xE0U) == 0xC0U) {
            length = 2;
        } else if ((byte & 0xF0U) == 0xE0U) {
            length = 3;
        } else if ((byte & 0xF8U) == 0xF0U) {
            length = 4;
        }
        return length > back ? size - back : size;
    }
    return size;
}

// The UTF-8 written to it shown on a console as the characters it stands for, through
// WriteConsoleW: the console's code page, which the program leaves as it is, plays no part.
class ConsoleWriter : public std::streambuf {
public:
    explicit ConsoleWriter(HANDLE console) : FConsole(console) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
        }
        FPending += traits_type::to_char_type(c);
        if (FPending.size() >= Chunk && !WriteOut()) {
            return traits_type::eof();
        }
        return c;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        FPending.append(text, static_cast<std::size_t>(count));
        if (FPending.size() >= Chunk && !WriteOut()) {
            return 0;
        }
        return count;
    }

    int sync() override { return WriteOut() ? 0 : -1; }

private:
    // Each call of the console's takes a bounded number of characters (older systems refuse
    // more than about 64 KiB at once).
    static constexpr std::size_t Chunk = 8192;

    // Writes what is pending but a character cut short; false, with errno set, when the
    // console takes it not.
    bool WriteOut() {
        const std::size_t whole = WholeCharacters(FPending);
        const std::wstring text = Utf16Of(std::string_view(FPending).substr(0, whole));
        FPending.erase(0, whole);
        std::wstring_view left = text;
        while (!left.empty()) {
            const auto want = static_cast<DWORD>(std::min(left.size(), Chunk));
            DWORD written = 0;
            if (WriteConsoleW(FConsole, left.data(), want, &written, nullptr) == FALSE ||
                written == 0) {
                errno = LastWindowsError();
                return false;
            }
            left.remove_prefix(written);
        }
        return true;
    }

    HANDLE FConsole;
    std::string FPending;
};

// Whether `handle` is a console's screen.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetConsoleMode(handle, &mode) != FALSE;
}

// The C library's stream `file` in binary mode, when the process has it.
void SetBinary(std::FILE* file) {
    const int descriptor = _fileno(file);
    if (descriptor >= 0) {
        _setmode(descriptor, _O_BINARY);
    }
}

} // namespace

struct StandardStreams::Consoles {
    std::optional<ConsoleWriter> Out;
    std::optional<ConsoleWriter> Err;
    std::streambuf* FormerOut = nullptr;
    std::streambuf* FormerErr = nullptr;

    // `stream`, the C++ stream over `file`, onto the console of `which` when it has one, else
    // binary.
    static void Take(DWORD which, std::FILE* file, std::ostream& stream,
                     std::optional<ConsoleWriter>& writer, std::streambuf*& former) {
        const HANDLE handle = GetStdHandle(which);
        if (IsConsole(handle)) {
            writer.emplace(handle);
            former = stream.rdbuf(&*writer);
            return;
        }
        std::fflush(file);
        SetBinary(file);
    }
};

StandardStreams::StandardStreams() : FConsoles(std::make_unique<Consoles>()) {
    SetBinary(stdin);
    Consoles::Take(STD_OUTPUT_HANDLE, stdout, std::cout, FConsoles->Out, FConsoles->FormerOut);
    Consoles::Take(STD_ERROR_HANDLE, stderr, std::cerr, FConsoles->Err, FConsoles->FormerErr);
}

StandardStreams::~StandardStreams() {
    if (FConsoles->Out) {
        std::cout.flush();
        std::cout.rdbuf(FConsoles->FormerOut);
    }
    if (FConsoles->Err) {
        std::cerr.flush();
        std::cerr.rdbuf(FConsoles->FormerErr);
    }
}

} // namespace qx::solver
