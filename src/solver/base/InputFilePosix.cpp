#include "base/InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qx::solver {

namespace {

int OpenForReading(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

int DescriptorOf(std::intptr_t file) {
    return static_cast<int>(file);
}

} // namespace

InputFile::InputFile(const std::filesystem::path& path) : FDescriptor(OpenForReading(path)) {
    FOwned = FDescriptor >= 0;
    FOpenError = FDescriptor >= 0 ? 0 : errno;
}

InputFile InputFile::StandardInput() {
    return {STDIN_FILENO, false, 0};
}

InputFile::InputFile(InputFile&& other) noexcept
    : FDescriptor(std::exchange(other.FDescriptor, NoFile)),
      FOwned(std::exchange(other.FOwned, false)), FOpenError(other.FOpenError) {}

InputFile::~InputFile() {
    if (FOwned) {
        ::close(DescriptorOf(FDescriptor));
    }
}

InputFile::Kind InputFile::Inspect() const {
    Kind kind;
    struct stat status {};
    if (::fstat(DescriptorOf(FDescriptor), &status) != 0) {
        kind.Error = errno;
        return kind;
    }
    kind.Folder = S_ISDIR(status.st_mode);
    kind.Size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
    return kind;
}

qx::ByteSource InputFile::Source(int& error) const {
    return [descriptor = DescriptorOf(FDescriptor),
            &error](std::span<std::uint8_t> buffer) -> std::int64_t {
        for (;;) {
            const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
            if (got >= 0 || errno != EINTR) {
                error = got < 0 ? errno : 0;
                return got;
            }
        }
    };
}

} // namespace qx::solver
