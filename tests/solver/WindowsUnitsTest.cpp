// The Windows sides of the solver's platform units, in the tests' own process: what they tell of
// Windows' failures, file names as UTF-8, the environment, the cache folder's rule and the texts
// that name it, the files read.
#include "SolverTestSupport.h"
#include "base/FileName.h"
#include "base/InputFile.h"
#include "base/SystemErrors.h"
#include "base/UsableProcessors.h"
#include "base/WorkerPool.h"
#include "command/CacheFolder.h"
#include "command/DetachedStart.h"
#include "command/ProgramPath.h"
#include "command/ProgramStart.h"
#include "command/Texts.h"
#include "storage/TableLock.h"

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <windows.h>

namespace qx::solver {
namespace {

namespace fs = std::filesystem;

// The processors that the process's affinity mask allows, and a pool as large; one when the mask
// keeps it to one (as `start /affinity 1` does).
TEST(UsableProcessors, TheProcessorsOfTheAffinityMask) {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    ASSERT_NE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system), FALSE);
    const unsigned usable = UsableProcessors();
    EXPECT_GE(usable, 1U);
    EXPECT_LE(usable, GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
    EXPECT_EQ(usable, static_cast<unsigned>(std::popcount(static_cast<std::uintptr_t>(process))));
    EXPECT_EQ(WorkerPool().Size(), usable);
    const DWORD_PTR lowest = process & (~process + 1);
    ASSERT_NE(SetProcessAffinityMask(GetCurrentProcess(), lowest), FALSE);
    const unsigned alone = UsableProcessors();
    const std::size_t poolAlone = WorkerPool().Size();
    SetProcessAffinityMask(GetCurrentProcess(), process);
    EXPECT_EQ(alone, 1U);
    EXPECT_EQ(poolAlone, 1U);
}

// A program started detached gets its arguments as they were, in any script and with spaces and
// a trailing backslash; the start returns once the program lets go of its standard output, not
// at its end: here a holder of a table's lock that publishes a share, which still holds the lock
// then and ends once told to.
TEST(DetachedStart, ReturnsOnceTheProgramIsUnderWay) {
    const test::TemporaryFolder temporary;
    const fs::path folder = temporary.Path() / L"таблицы и пробелы";
    fs::create_directories(folder);
    const std::optional<fs::path> tests = ProgramPath();
    ASSERT_TRUE(tests.has_value());
    const std::string table = "3x3-1.2.3.tbl";
    const fs::path stop = temporary.Path() / "stop";
    ASSERT_TRUE(StartDetached(tests->parent_path() / "qx_lock_holder.exe",
                              {NameOfPath(folder) + "\\", table, "0.25", NameOfPath(stop)},
                              std::chrono::minutes(2)));
    EXPECT_FALSE(TableLock::TryTake(folder, table).has_value()) << "the lock is not held";
    EXPECT_EQ(TableLock::PublishedShare(folder, table), 0.25);
    std::ofstream(stop) << "";
    std::optional<TableLock> taken;
    for (int tries = 0; tries < 1200 && !taken; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        taken = TableLock::TryTake(folder, table);
    }
    ASSERT_TRUE(taken.has_value()) << "the holder did not end";
    EXPECT_TRUE(taken->Held());
    EXPECT_EQ(TableLock::PublishedShare(folder, table), std::nullopt) << "the record was kept";
}

// Windows' failures in the words of the errno values that mean the same, and by Windows' own
// number when none does; a failure is never taken for success.
TEST(WindowsErrors, ToldAsTheirErrnoValuesAreElseByTheirNumber) {
    const std::vector<std::pair<DWORD, std::string>> cases{
        {ERROR_FILE_NOT_FOUND, "нет такого файла"},
        {ERROR_PATH_NOT_FOUND, "нет такого файла"},
        {ERROR_INVALID_NAME, "нет такого файла"},
        {ERROR_DIRECTORY, "часть пути не является папкой"},
        {ERROR_ACCESS_DENIED, "нет прав доступа"},
        {ERROR_SHARING_VIOLATION, "файл занят"},
        {ERROR_LOCK_VIOLATION, "файл занят"},
        {ERROR_DISK_FULL, "нет места на диске"},
        {ERROR_HANDLE_DISK_FULL, "нет места на диске"},
        {ERROR_WRITE_PROTECT, "файловая система только для чтения"},
        {ERROR_FILENAME_EXCED_RANGE, "слишком длинное имя"},
        {ERROR_TOO_MANY_OPEN_FILES, "открыто слишком много файлов"},
        {ERROR_NOT_ENOUGH_MEMORY, "не хватило памяти"},
        {ERROR_BROKEN_PIPE, "канал закрыт"},
        {ERROR_NO_DATA, "канал закрыт"},
        {ERROR_INVALID_HANDLE, "файл не открыт"},
        {ERROR_CRC, "ошибка ввода-вывода"},
        {ERROR_NOT_READY, "нет такого устройства"},
        {ERROR_SUCCESS, "ошибка ввода-вывода"},
        {ERROR_NOT_DOS_DISK, "ошибка 26"},
        {ERROR_NETNAME_DELETED, "ошибка 64"},
        {ERROR_CANT_ACCESS_FILE, "ошибка 1920"},
    };
    for (const auto& [code, reason] : cases) {
        const int error = ErrnoOfWindowsError(code);
        EXPECT_NE(error, 0) << code;
        EXPECT_EQ(texts::SystemReason(error), reason) << code;
    }
}

TEST(FileNames, Utf8OnTheCommandLineUtf16ForTheSystem) {
    EXPECT_EQ(PathOfName("партия 7.qx").native(), L"партия 7.qx");
    EXPECT_EQ(NameOfPath(fs::path(L"C:\\Игры\\партия 7.qx")), "C:\\Игры\\партия 7.qx");
    EXPECT_EQ(NameOfPath(PathOfName("emoji \xf0\x9f\x99\x82")), "emoji \xf0\x9f\x99\x82");
    // A name that the system holds but no UTF-8 can: a lone surrogate.
    EXPECT_EQ(NameOfPath(fs::path(std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'})),
              "a\xef\xbf\xbd"
              "b");
}

// The variables of the environment, as the cache folder's rule reads them.
TEST(EnvironmentVariables, Utf8ValuesEmptyOnesAndNone) {
    const wchar_t* const name = L"QX_SOLVER_TEST_VARIABLE";
    ASSERT_NE(SetEnvironmentVariableW(name, L"Сдвигуны"), FALSE);
    EXPECT_EQ(EnvironmentVariable("QX_SOLVER_TEST_VARIABLE"), "Сдвигуны");
    const std::wstring longValue(1000, L'ж');
    ASSERT_NE(SetEnvironmentVariableW(name, longValue.c_str()), FALSE);
    EXPECT_EQ(EnvironmentVariable("QX_SOLVER_TEST_VARIABLE"), NameOfPath(fs::path(longValue)));
    ASSERT_NE(SetEnvironmentVariableW(name, L""), FALSE);
    EXPECT_EQ(EnvironmentVariable("QX_SOLVER_TEST_VARIABLE"), "");
    ASSERT_NE(SetEnvironmentVariableW(name, nullptr), FALSE);
    EXPECT_EQ(EnvironmentVariable("QX_SOLVER_TEST_VARIABLE"), std::nullopt);
}

// %LOCALAPPDATA%\qx when the variable names a folder, else qx in the folder that the system
// keeps for the user's local data; the help and the messages name the same.
TEST(CacheFolder, LocalAppDataElseTheSystemsOwnFolder) {
    EXPECT_EQ(CacheFolderRuleOfSystem(), CacheFolderRule::LocalAppData);
    const auto only = [](std::optional<std::string> value) {
        return [value](std::string_view name) {
            return name == "LOCALAPPDATA" ? value : std::nullopt;
        };
    };
    EXPECT_EQ(CacheFolder(only("C:\\Данные")), fs::path(L"C:\\Данные\\qx"));
    const std::optional<fs::path> systems = CacheFolder(only(std::nullopt));
    ASSERT_TRUE(systems.has_value());
    EXPECT_TRUE(systems->is_absolute()) << *systems;
    EXPECT_EQ(systems->filename(), "qx");
    EXPECT_EQ(CacheFolder(only("relative")), systems);
    EXPECT_EQ(CacheFolder(only("")), systems);

    const std::string help(texts::Help());
    EXPECT_NE(help.find("хранятся в %LOCALAPPDATA%\\qx;\n"), std::string::npos) << help;
    EXPECT_EQ(help.find("XDG"), std::string::npos) << help;
    StoreNote none;
    none.What = StoreNote::Kind::NoCacheFolder;
    EXPECT_TRUE(texts::StoreNoteText(none).starts_with(
        "папка кэша не найдена (не задана LOCALAPPDATA, и система не назвала папку локальных "
        "данных)"))
        << texts::StoreNoteText(none);
}

// A console's typed input ends at a line that begins with Ctrl-Z: the prompt for "-" names
// those keys, not Linux's.
TEST(Terminal, ThePromptForTypedInputNamesTheConsolesKeys) {
    EXPECT_EQ(texts::TypeOnTerminal(true),
              "-: введите позицию (0 или «.» — пустая клетка), в конце Ctrl-Z и Enter");
    EXPECT_EQ(texts::TypeOnTerminal(false),
              "-: жду сохранённую игру (позицию текстом читает --text), в конце Ctrl-Z и Enter");
}

TEST(ProgramPath, TheModuleOfTheProcess) {
    const std::optional<fs::path> program = ProgramPath();
    ASSERT_TRUE(program.has_value());
    EXPECT_TRUE(program->is_absolute());
    EXPECT_EQ(program->filename(), "qx_solver_tests.exe");
    EXPECT_TRUE(fs::is_regular_file(*program));
}

// A file read whole; what keeps one from being read, in the errno values' words.
TEST(InputFile, ReadsAFileAndTellsWhyNot) {
    const test::TemporaryFolder folder;
    const fs::path file = folder.Path() / L"партия.qx";
    std::ofstream(file, std::ios::binary) << "12345";
    int error = -1;
    std::vector<std::uint8_t> bytes(16);
    {
        const InputFile input(file);
        ASSERT_EQ(input.OpenError(), 0);
        const InputFile::Kind kind = input.Inspect();
        EXPECT_FALSE(kind.Folder);
        EXPECT_EQ(kind.Size, 5U);
        EXPECT_EQ(input.Source(error)(bytes), 5);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(input.Source(error)(bytes), 0);
    }

    EXPECT_EQ(InputFile(folder.Path() / "none.qx").OpenError(), ENOENT);
    EXPECT_EQ(InputFile(folder.Path() / "none" / "a.qx").OpenError(), ENOENT);
    const InputFile ofFolder(folder.Path());
    ASSERT_EQ(ofFolder.OpenError(), 0);
    EXPECT_TRUE(ofFolder.Inspect().Folder);
    EXPECT_EQ(ofFolder.Source(error)(bytes), -1);
    EXPECT_EQ(error, EISDIR);

    // Open in another program that shares it with no one.
    const HANDLE kept = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(kept, INVALID_HANDLE_VALUE);
    EXPECT_EQ(texts::SystemReason(InputFile(file).OpenError()), "файл занят");
    CloseHandle(kept);
}

} // namespace
} // namespace qx::solver
