// The table store on POSIX systems: the modes of the files it makes, under a umask.
#include "SolverTestSupport.h"
#include "storage/TableFile.h"
#include "storage/TableLock.h"
#include "storage/TableStore.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace qx::solver {
namespace {

namespace fs = std::filesystem;
using Tiles = std::vector<std::uint8_t>;

const auto Quiet = [](const StoreNote&) {};

// A table file may be read by all that its lock file may be read by: both 0644 less the umask,
// so that a cache that a group shares is read by the group, and a umask of 077 keeps it private.
TEST(TableStore, ATableFileIsReadByWhomItsLockIs) {
    for (const ::mode_t mask : {022U, 002U, 027U, 077U}) {
        const test::TemporaryFolder folder;
        const ::mode_t before = ::umask(mask);
        TableStore({std::nullopt, folder.Path()}, Quiet).TablesFor(TablesOf(Shape(3, 3), {{1}}));
        ::umask(before);
        const std::string name = TableFileName(Shape(3, 3), Tiles{1});
        const auto modeOf = [](const fs::path& file) {
            return fs::status(file).permissions() & fs::perms::mask;
        };
        const auto wanted = static_cast<fs::perms>(0644 & ~mask);
        EXPECT_EQ(modeOf(folder.Path() / name), wanted) << std::oct << mask;
        EXPECT_EQ(modeOf(TableLock::FileFor(folder.Path(), name)), wanted) << std::oct << mask;
    }
}

} // namespace
} // namespace qx::solver
