// qx-solve installed as the package installs it, into a staging folder: it answers a first 4×4
// game from the tables installed beside it, never writes them, and takes a table from the cache
// in place of one that is damaged or missing.

#include "ProgramRunning.h"
#include "SolverTestSupport.h"
#include "storage/TableFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qx::solver {
namespace {

namespace fs = std::filesystem;

// `cmake --install` of qx-solve's part of the build into `prefix`: true when it succeeded.
bool Install(const fs::path& prefix) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<std::string> words{QX_CMAKE_COMMAND, "--install",   QX_BUILD_DIR, "--prefix",
                                       prefix.string(),  "--component", "solver"};
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        ::execv(QX_CMAKE_COMMAND, argv.data());
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST(InstalledPackage, AnswersFromItsOwnTablesADamagedOneReplacedFromTheCache) {
    const test::TemporaryFolder folder;
    const fs::path prefix = folder.Path() / "usr";
    ASSERT_TRUE(Install(prefix));
    const std::string program = (prefix / QX_INSTALL_GAMESDIR / "qx-solve").string();
    const fs::path installed = prefix / QX_INSTALL_GAMEDATADIR;
    const Shape shape(4, 4);
    const TableLayout layout = LayoutFor(shape);
    for (const auto& tiles : layout.Patterns) {
        ASSERT_TRUE(fs::is_regular_file(installed / TableFileName(shape, tiles)));
    }

    std::mt19937 random(1616);
    const Cells cells = test::RandomPosition(shape, random);
    const std::string file = test::PutGame(folder.Path() / "a.qx", shape, cells);
    const std::string answer = test::ShortestAnswer(file, shape, cells);

    const std::string spoilt = TableFileName(shape, layout.Patterns[1]);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"as installed", [](const fs::path&) {}, ""},
        {"a damaged table",
         [](const fs::path& table) {
             std::fstream bytes(table, std::ios::in | std::ios::out | std::ios::binary);
             bytes.seekg(static_cast<std::streamoff>(TableFileHeaderSize + 1000));
             const auto byte = static_cast<char>(bytes.get() ^ 0x01);
             bytes.seekp(static_cast<std::streamoff>(TableFileHeaderSize + 1000));
             bytes.put(byte);
         },
         "qx-solve: таблица " + (installed / spoilt).string() +
             " не годится (не сходится контрольная сумма): вместо неё используется кэш\n"},
        {"a missing table", [](const fs::path& table) { fs::remove(table); }, ""},
    };
    for (const Case& c : cases) {
        c.spoil(installed / spoilt);
        const fs::path cache = folder.Path() / "cache";
        fs::remove_all(cache);
        const bool fromCache =
            fs::exists(cache / "qx" / spoilt) || std::string(c.name) != "as installed";
        if (fromCache) {
            // The cache has the table; building it would take a minute.
            fs::create_directories(cache / "qx");
            fs::create_symlink(test::SharedTableFolder() / spoilt, cache / "qx" / spoilt);
        }
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> before;
        for (const auto& entry : fs::directory_iterator(installed)) {
            before.emplace_back(entry.path().filename().string(), test::FileBytes(entry.path()));
        }

        test::ProgramRun run(program, {file}, cache);
        EXPECT_EQ(run.Finish(), 0) << c.name;
        EXPECT_EQ(run.Out(), answer) << c.name;
        EXPECT_EQ(run.Err(), c.err) << c.name;
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> after;
        for (const auto& entry : fs::directory_iterator(installed)) {
            after.emplace_back(entry.path().filename().string(), test::FileBytes(entry.path()));
        }
        std::ranges::sort(before);
        std::ranges::sort(after);
        EXPECT_TRUE(before == after) << c.name << ": the installed tables changed";
        if (!fromCache) {
            EXPECT_FALSE(fs::exists(cache)) << c.name << ": the cache was used";
        }
    }
}

} // namespace
} // namespace qx::solver
