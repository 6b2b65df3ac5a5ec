// Windows' error codes as the errno values that mean the same.
#include "base/SystemErrors.h"

#include <cerrno>
#include <climits>
#include <windows.h>

namespace qx::solver {

namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64's headers lack.
constexpr unsigned long DiskQuotaExceeded = 1295;

} // namespace

int ErrnoOfWindowsError(unsigned long code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME: // a name no file can have: "a?.qx", "a:b.qx"
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_SHARING_VIOLATION: // open by another program that shares it with no one
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
    case ERROR_PATH_BUSY:
        return EBUSY;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case DiskQuotaExceeded:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT:
        return ENOMEM;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
        return EIO;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: // the pipe is being closed
        return EPIPE;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_NOT_READY: // a drive without its disk
    case ERROR_DEV_NOT_EXIST:
        return ENODEV;
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION: // asked of a file system that has no such call
        return EOPNOTSUPP;
    case ERROR_SEM_TIMEOUT:
    case ERROR_TIMEOUT:
        return ETIMEDOUT;
    case ERROR_SUCCESS: // a call that failed without saying why
        return EIO;
    default:
        break;
    }
    if (code > static_cast<unsigned long>(INT_MAX - SystemCodeBase)) {
        return EIO;
    }
    return SystemCodeBase + static_cast<int>(code);
}

int LastWindowsError() {
    return ErrnoOfWindowsError(GetLastError());
}

int LastSystemError() {
    return LastWindowsError();
}

} // namespace qx::solver
