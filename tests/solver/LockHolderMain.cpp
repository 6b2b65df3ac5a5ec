// Holds the lock of a table's lock file, as a run of qx-solve on Windows holds it while it builds
// the table, until it is ended: "L" on standard output says that it holds it.
//     qx_lock_holder LOCKFILE
#include <windows.h>

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 2) {
        return 2;
    }
    const HANDLE file =
        CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    OVERLAPPED start{};
    DWORD written = 0;
    if (file == INVALID_HANDLE_VALUE ||
        LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &start) == FALSE ||
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "L", 1, &written, nullptr) == FALSE) {
        return 1;
    }
    Sleep(INFINITE);
    return 0;
}
