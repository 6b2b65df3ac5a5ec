#include "base/DescriptorSource.h"

#include <cerrno>
#include <unistd.h>

namespace qx::solver {

qx::ByteSource DescriptorSource(int descriptor, int& error) {
    return [descriptor, &error](std::span<std::uint8_t> buffer) -> std::int64_t {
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
