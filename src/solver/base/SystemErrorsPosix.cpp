// The reason of a failed call on POSIX systems: errno, which is already an errno value.
#include "base/SystemErrors.h"

#include <cerrno>

namespace qx::solver {

int LastSystemError() {
    return errno;
}

} // namespace qx::solver
