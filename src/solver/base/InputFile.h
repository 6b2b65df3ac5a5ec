// A file, or standard input, opened for reading and read as a byte source.
#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <filesystem>

namespace qx::solver {

class InputFile {
public:
    // What the system says of an open file.
    struct Kind {
        int Error = 0;          // the errno value when it could not say, else 0
        bool Folder = false;    // a folder, which has no bytes to read
        std::uint64_t Size = 0; // of a regular file; 0 for any other
    };

    // The file at `path`, opened for reading; OpenError() says whether it could be.
    explicit InputFile(const std::filesystem::path& path);
    // Standard input, which stays open when the object goes: another "-" reads on from it.
    static InputFile StandardInput();

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // 0 when the file is open, else the errno value of the failure (SystemErrors.h).
    int OpenError() const { return FOpenError; }
    Kind Inspect() const;

    // The bytes of the open file, as they come; a read that a signal interrupts is tried again.
    // `error` is set to the errno value of each read that fails, and to 0 by each that does not;
    // it must outlive the source, and so must the file.
    qx::ByteSource Source(int& error) const;

private:
    // The system's name of the open file: a descriptor, a handle; NoFile for none.
    using SystemFile = std::intptr_t;
    static constexpr SystemFile NoFile = -1;

    InputFile(SystemFile file, bool owned, int openError)
        : FDescriptor(file), FOwned(owned), FOpenError(openError) {}

    SystemFile FDescriptor = NoFile;
    bool FOwned = false; // closed with the object
    int FOpenError = 0;
};

} // namespace qx::solver
