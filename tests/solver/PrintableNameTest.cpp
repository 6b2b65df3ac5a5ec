#include "command/PrintableName.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qx::solver {
namespace {

TEST(PrintableName, ControlsAndBrokenBytesEscapedTheRestAsIs) {
    struct Case {
        std::string name;
        std::string printed;
    };
    const std::vector<Case> cases = {
        {"партия 7.qx", "партия 7.qx"},
        {"nosuch\x1b[2J.qx", "nosuch\\033[2J.qx"},
        {"a\nb\tc\rd\a", "a\\nb\\tc\\rd\\a"},
        {std::string("nul\0.qx", 7), "nul\\000.qx"},
        {"del\x7f", "del\\177"},
        {"C1 \xc2\x9b"
         "2J",
         "C1 \\302\\2332J"},
        {"no-break\xc2\xa0space", "no-break\xc2\xa0space"},
        // On Windows the backslash separates the folders of a path: no name holds one.
        {"back\\slash",
         std::filesystem::path::preferred_separator == '\\' ? "back\\slash" : "back\\\\slash"},
        {"latin1 \xe9t\xe9", "latin1 \\351t\\351"},
        {"cut \xd0", "cut \\320"},
        {"overlong \xc0\xaf", "overlong \\300\\257"},
        {"surrogate \xed\xa0\x80", "surrogate \\355\\240\\200"},
        {"emoji \xf0\x9f\x99\x82", "emoji \xf0\x9f\x99\x82"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintableName(c.name), c.printed) << c.printed;
    }
}

} // namespace
} // namespace qx::solver
