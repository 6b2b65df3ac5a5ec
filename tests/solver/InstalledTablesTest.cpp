// Where qx-solve looks for the tables that come with it: installed beside it, or made by the
// build tree it was built in.
#include "command/InstalledTables.h"

#include "SolverTestSupport.h"
#include "command/InstalledPaths.h"

#include <fstream>
#include <gtest/gtest.h>

namespace qx::solver {
namespace {

namespace fs = std::filesystem;

// Only a program beside its tree's CMakeCache.txt, in a tree that made the tables, reads the
// tree's; any other, an installed one among them, reads the installed tables, found from where
// it is.
TEST(InstalledTables, TheBuildTreesTablesFromItsBuildTreeElseTheInstalledOnes) {
    struct Case {
        const char* name;
        bool mark;       // the tree's CMakeCache.txt beside the program
        bool markFolder; // a folder of that name instead
        bool tables;     // the tree's tables
        bool fromTree;
    };
    const std::vector<Case> cases = {
        {"installed", false, false, false, false},
        {"installed, a folder of the tree's name beside it", false, false, true, false},
        {"a tree that made no tables", true, false, false, false},
        {"a tree with its tables", true, false, true, true},
        {"a folder for the mark", false, true, true, false},
    };
    for (const Case& c : cases) {
        const test::TemporaryFolder folder;
        const fs::path programs = folder.Path() / "games";
        fs::create_directories(programs);
        if (c.mark) {
            std::ofstream(programs / BuildTreeMark) << "# a build tree\n";
        }
        if (c.markFolder) {
            fs::create_directories(programs / BuildTreeMark);
        }
        if (c.tables) {
            fs::create_directories(programs / TablesFromBuiltPrograms);
        }
        const fs::path expected =
            c.fromTree ? programs / TablesFromBuiltPrograms : programs / TablesFromPrograms;
        EXPECT_EQ(InstalledTablesFolder(programs / "qx-solve"), expected.lexically_normal())
            << c.name;
    }
}

} // namespace
} // namespace qx::solver
