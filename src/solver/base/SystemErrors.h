// The failures of the system's calls as every room passes them on: errno values.
#pragma once

namespace qx::solver {

// A system whose calls fail with codes of another kind (Windows, whose GetLastError codes are
// no errno values) passes the errno value that means the same, so that every system's failure
// is told in the same words; a code that no errno value means is passed as this base plus the
// code, above every errno value, and told by the system's own number.
inline constexpr int SystemCodeBase = 1 << 20;

// The errno value for the Windows error `code` (a GetLastError value), else SystemCodeBase plus
// the code. Never 0: it is called for calls that failed. For the Windows units alone.
int ErrnoOfWindowsError(unsigned long code);

// ErrnoOfWindowsError of the calling thread's last error.
int LastWindowsError();

// The reason of the calling thread's last failed call to the system, as an errno value on every
// system: for a failure reported by a plain false (the game's file writer), whose reason the
// system keeps, in errno or in GetLastError().
int LastSystemError();

} // namespace qx::solver
