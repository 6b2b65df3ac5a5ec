// Standard input, output and error as qx-solve uses them: bytes in, UTF-8 text out.
#pragma once

#include <memory>

namespace qx::solver {

// Made first in main, for as long as the program writes: standard input is read as the bytes it
// holds, and standard output and error carry the program's UTF-8 as it is (into a pipe or a
// file, byte for byte as on every system) and show it as such on a console. On POSIX systems
// every stream does so already; on Windows each is set to binary (the C library's text mode
// would turn "\n" into "\r\n"), and one on a console is written as UTF-16 through the console's
// own calls, whatever its code page (StandardStreamsWindows.cpp). What was changed is put back
// when the object goes.
class StandardStreams {
public:
    StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;
    ~StandardStreams();

private:
    struct Consoles; // the console writers of the streams that have one
    std::unique_ptr<Consoles> FConsoles;
};

} // namespace qx::solver
