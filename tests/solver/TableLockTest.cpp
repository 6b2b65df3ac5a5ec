// The table lock's progress record: what its holder publishes, and what a waiting run reads.
#include "storage/TableLock.h"

#include "SolverTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace qx::solver {
namespace {

namespace fs = std::filesystem;

const std::string Name = "3x3-1.2.3.tbl";

// The share a holder publishes is read by another, until the holder lets go; a record that a
// killed holder left goes when the lock is taken again.
TEST(TableLock, TheShareItsHolderPublishesIsReadUntilItLetsGo) {
    const test::TemporaryFolder folder;
    EXPECT_EQ(TableLock::PublishedShare(folder.Path(), Name), std::nullopt) << "no lock file";
    std::optional<TableLock> lock = TableLock::TryTake(folder.Path(), Name);
    ASSERT_TRUE(lock && lock->Held());
    EXPECT_EQ(TableLock::PublishedShare(folder.Path(), Name), std::nullopt) << "none published";
    for (const double share : {0.0, 0.375, 0.5, 1.0}) {
        lock->Publish(share);
        const std::optional<double> read = TableLock::PublishedShare(folder.Path(), Name);
        ASSERT_TRUE(read.has_value()) << share;
        EXPECT_NEAR(*read, share, 1e-6);
    }
    lock.reset();
    EXPECT_EQ(TableLock::PublishedShare(folder.Path(), Name), std::nullopt) << "let go";

    std::ofstream(TableLock::FileFor(folder.Path(), Name), std::ios::binary)
        << TableLock::ProgressRecord(0.9);
    ASSERT_TRUE(TableLock::PublishedShare(folder.Path(), Name).has_value());
    const std::optional<TableLock> next = TableLock::TryTake(folder.Path(), Name);
    ASSERT_TRUE(next && next->Held());
    EXPECT_EQ(TableLock::PublishedShare(folder.Path(), Name), std::nullopt) << "an old record";
}

// A record tells its share in millionths; one torn by a write under way, cut short or of other
// bytes tells none, and a share out of range is written as the nearest end.
TEST(TableLock, ARecordTornOrForeignTellsNoShare) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<double> share;
    };
    const std::string quarter = TableLock::ProgressRecord(0.25);
    const std::vector<Case> cases = {
        {"a quarter", quarter, 0.25},
        {"nothing done", TableLock::ProgressRecord(0), 0.0},
        {"all done", TableLock::ProgressRecord(1), 1.0},
        {"above all", TableLock::ProgressRecord(1.5), 1.0},
        {"below nothing", TableLock::ProgressRecord(-1), 0.0},
        {"a millionth", TableLock::ProgressRecord(1e-6), 1e-6},
        {"torn", TableLock::ProgressRecord(0.37).substr(0, 4) + quarter.substr(4), std::nullopt},
        {"cut short", quarter.substr(0, quarter.size() - 1), std::nullopt},
        {"empty", "", std::nullopt},
        {"letters", "abcdefg abcdefg\n", std::nullopt},
        {"beyond a whole", "2000000 2000000\n", std::nullopt},
        {"signed", "-000001 -000001\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> share = TableLock::ShareOfRecord(c.bytes);
        ASSERT_EQ(share.has_value(), c.share.has_value()) << c.name;
        if (share) {
            EXPECT_NEAR(*share, *c.share, 1e-9) << c.name;
        }
    }
}

} // namespace
} // namespace qx::solver
