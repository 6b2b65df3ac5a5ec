// The Windows packages: the portable archive's files, and the installer run silently under
// Wine, its game started from where it put it, then taken away by its uninstaller.
#include "support/SavedGameBytes.h"
#include "wine/WineSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace qx::test {
namespace {

// The one file in the build's packages folder whose name ends in `ending`.
std::filesystem::path Package(const std::filesystem::path& build, const std::string& ending) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(build / "packages")) {
        const std::string name = entry.path().filename().string();
        if (name.size() > ending.size() && name.ends_with(ending)) {
            found.push_back(entry.path());
        }
    }
    EXPECT_EQ(found.size(), 1U) << "packages ending in " << ending;
    return found.empty() ? std::filesystem::path() : found.front();
}

// `text` as the bytes of UTF-16 (little-endian), as Windows' files keep names.
std::string Utf16(const std::string& ascii) {
    std::string bytes;
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// The files that the packages carry, by their names in the folder of the game.
std::vector<std::string> PackagedFiles(const std::filesystem::path& stage) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(stage)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A position of bench/korf_100.txt: the cells' values as a saved game holds them (columns,
// rows, moves, cells), and the length of its shortest solution.
struct KorfPosition {
    std::vector<std::int64_t> Values;
    int Moves = 0;
};

KorfPosition FirstKorfPosition() {
    std::ifstream list(QX_KORF_100_FILE);
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        int number = 0;
        KorfPosition position{{4, 4, 0}, 0};
        if (line.starts_with("#") || !(words >> number >> position.Moves)) {
            continue;
        }
        for (std::int64_t cell = 0; words >> cell;) {
            position.Values.push_back(cell);
        }
        return position;
    }
    ADD_FAILURE() << "no position in " << QX_KORF_100_FILE;
    return {};
}

using WinePackages = WineGame;

// Unpacked, the archive is one folder qx holding the files of the stage that the installer
// was made from too: the game, the READMEs and LICENSE (and qx-solve.exe with its tables, in a
// build that has them).
TEST_F(WinePackages, ThePortableArchiveHoldsTheGameInAFolderOfItsOwn) {
    const std::filesystem::path stage = windowsBuild / "packages" / "stage" / "qx";
    const std::vector<std::string> files = PackagedFiles(stage);
    ASSERT_TRUE(std::find(files.begin(), files.end(), "qx.exe") != files.end());
    for (const char* file : {"README.txt", "README.md", "LICENSE.txt"}) {
        EXPECT_TRUE(std::find(files.begin(), files.end(), file) != files.end()) << file;
    }
    const bool solver = std::find(files.begin(), files.end(), "qx-solve.exe") != files.end();
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& name) { return name.ends_with(".tbl"); }) > 0,
              solver)
        << "the tables go with qx-solve.exe";

    std::istringstream listing(ProgramOutput(
        {QX_CMAKE_COMMAND, "-E", "tar", "tf", Package(windowsBuild, ".zip").string()}));
    std::vector<std::string> entries;
    for (std::string line; std::getline(listing, line);) {
        if (!line.empty() && line.back() != '/') {
            entries.push_back(line);
        }
    }
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> expected;
    for (const std::string& file : files) {
        expected.push_back("qx/" + file);
    }
    EXPECT_EQ(entries, expected);
}

TEST_F(WinePackages, TheInstallerPutsTheGameInProgramFilesAndItsUninstallerTakesItAway) {
    const std::filesystem::path installed = DriveC() / "Program Files" / "qx";
    const std::filesystem::path shortcut =
        DriveC() / "ProgramData/Microsoft/Windows/Start Menu/Programs" / "Сдвигуны.lnk";
    // As on a machine where it never was.
    std::filesystem::remove_all(installed);
    std::filesystem::remove(shortcut);
    ASSERT_EQ(RunUnderWine({Package(windowsBuild, "-setup.exe").string(), "/S"}), 0);

    const std::filesystem::path stage = windowsBuild / "packages" / "stage" / "qx";
    std::vector<std::string> expected = PackagedFiles(stage);
    expected.push_back("uninstall.exe");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(PackagedFiles(installed), expected);
    for (const std::string& file : PackagedFiles(stage)) {
        EXPECT_EQ(ReadBytes(installed / file), ReadBytes(stage / file)) << file;
    }
    // The Start-menu entry starts the installed game, with its icon, in the player's own folder.
    const Bytes link = ReadBytes(shortcut);
    const std::string linkText(link.begin(), link.end());
    EXPECT_NE(linkText.find(Utf16("C:\\Program Files\\qx\\qx.exe")), std::string::npos);
    EXPECT_NE(linkText.find(Utf16("%USERPROFILE%")), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(StartGame("C:\\Program Files\\qx\\qx.exe"));
    RunProgram({wine, "--stop"});

    // The installed qx-solve.exe answers Korf's first position (57 moves) from the tables beside
    // it, at once: it builds none and says nothing but the answer, which is this build's over
    // the same tables.
    const KorfPosition korf = FirstKorfPosition();
    WriteBytes(folder / "korf1.qx", File(4, korf.Values));
    std::filesystem::remove_all(SolverCache());
    CapturedRun installedSolver({wine, "C:\\Program Files\\qx\\qx-solve.exe", "korf1.qx"}, folder);
    EXPECT_EQ(installedSolver.Finish(), 0);
    EXPECT_EQ(installedSolver.Err(), "");
    const std::string headline = "korf1.qx: " + std::to_string(korf.Moves) + " ходов\n";
    EXPECT_TRUE(installedSolver.Out().starts_with(headline)) << installedSolver.Out();
    std::istringstream tiles(installedSolver.Out().substr(headline.size()));
    EXPECT_EQ(std::distance(std::istream_iterator<int>(tiles), std::istream_iterator<int>()),
              korf.Moves);
    EXPECT_FALSE(std::filesystem::exists(SolverCache()) &&
                 std::ranges::any_of(std::filesystem::directory_iterator(SolverCache()),
                                     [](const std::filesystem::directory_entry& entry) {
                                         return entry.path().extension() == ".tbl";
                                     }))
        << "tables were built";
    const std::filesystem::path linuxTables = folder / "linux-cache" / "qx";
    std::filesystem::create_directories(linuxTables);
    for (const std::string& file : PackagedFiles(stage)) {
        if (file.ends_with(".tbl")) {
            std::filesystem::create_symlink(stage / file, linuxTables / file);
        }
    }
    CapturedRun linuxSolver({QX_LINUX_SOLVER, "korf1.qx"}, folder, {},
                            {"XDG_CACHE_HOME=" + (folder / "linux-cache").string()});
    EXPECT_EQ(linuxSolver.Finish(), 0);
    EXPECT_EQ(installedSolver.Out(), linuxSolver.Out());

    // The uninstaller hands its work to a copy of itself and returns at once.
    ASSERT_EQ(RunUnderWine({(installed / "uninstall.exe").string(), "/S"}), 0);
    EXPECT_TRUE(WaitFor([&] {
        return !std::filesystem::exists(installed) && !std::filesystem::exists(shortcut);
    })) << "the uninstaller left the game behind";
}

} // namespace
} // namespace qx::test
