// Holds the lock of a table file, as a run of qx-solve on Windows holds it while it builds the
// table: "L" on standard output says that it holds it, after which it lets go of its standard
// output as a build started in the background does (TellStarterUnderWay). With SHARE, it
// publishes that share of its build under the lock; with STOPFILE, it ends once that file is
// there (else it is ended from outside).
//     qx_lock_holder FOLDER TABLE [SHARE [STOPFILE]]
#include "base/FileName.h"
#include "command/DetachedStart.h"
#include "command/ProgramStart.h"
#include "storage/TableLock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>
#include <windows.h>

int main(int argc, char* argv[]) {
    using namespace qx::solver;
    const std::vector<std::string> args = CommandArguments(argc, argv);
    if (args.size() < 2 || args.size() > 4) {
        return 2;
    }
    const std::optional<TableLock> lock = TableLock::TryTake(PathOfName(args[0]), args[1]);
    if (!lock || !lock->Held()) {
        return 1;
    }
    if (args.size() >= 3) {
        lock->Publish(std::stod(args[2]));
    }
    DWORD written = 0;
    if (WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "L", 1, &written, nullptr) == FALSE) {
        return 1;
    }
    TellStarterUnderWay();
    if (args.size() < 4) {
        Sleep(INFINITE);
    }
    constexpr DWORD Step = 50;          // milliseconds
    constexpr int Steps = 10 * 60 * 20; // ten minutes: a test gone wrong leaves no holder for ever
    std::error_code ignored;
    for (int step = 0; step < Steps && !std::filesystem::exists(PathOfName(args[3]), ignored);
         ++step) {
        Sleep(Step);
    }
    return 0;
}
