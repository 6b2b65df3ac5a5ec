// The game's files through Windows' own calls: UTF-16 names, the replace that leaves a former
// file whole whatever fails, and files that other programs hold open.
#include "GameFiles.h"
#include "Records.h"
#include "support/SavedGameBytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>
#include <windows.h>

namespace qx {
namespace {

using test::Bytes;

Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file held open by another program, with the sharing that it allows the game.
class OpenElsewhere {
public:
    OpenElsewhere(const std::filesystem::path& path, DWORD access, DWORD sharing)
        : FHandle(CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OpenElsewhere() {
        if (IsOpen()) {
            CloseHandle(FHandle);
        }
    }
    OpenElsewhere(const OpenElsewhere&) = delete;
    OpenElsewhere& operator=(const OpenElsewhere&) = delete;

    bool IsOpen() const { return FHandle != INVALID_HANDLE_VALUE; }

private:
    HANDLE FHandle;
};

// A fresh folder under the system's temporary folder, removed with its content; its name holds
// letters beyond every single-byte code page.
class GameFilesWindows : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 (L"qx-файлы-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(GetTickCount64()));
        ASSERT_TRUE(std::filesystem::create_directory(folder));
    }
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        std::filesystem::remove_all(folder, ignored);
    }

    // The names in the folder, sorted.
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().wstring());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
    const Bytes former = test::File(4, {2, 2, 5, 1, 2, 3, 0});
    const Bytes game = test::File(4, {3, 1, 7, 1, 0, 2});
};

TEST_F(GameFilesWindows, WritesAndReadsAFileWhoseNameNoCodePageHolds) {
    const std::filesystem::path path = folder / L"игра 五.qx";
    ASSERT_TRUE(WriteWholeFile(path, game));
    EXPECT_EQ(ReadAll(path), game);
    EXPECT_EQ(ReadSavedGameFile(path), game);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"игра 五.qx"});
}

TEST_F(GameFilesWindows, ReplacesAFileWholeAndLeavesNothingBeside) {
    const std::filesystem::path path = folder / L"game.qx";
    WriteAll(path, former);
    ASSERT_TRUE(WriteWholeFile(path, game));
    EXPECT_EQ(ReadAll(path), game);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"game.qx"});
}

// Whatever keeps the new file from taking the former one's place leaves the former one as it
// was, and no temporary file behind.
TEST_F(GameFilesWindows, AFileThatCannotBeReplacedStaysByteForByte) {
    struct Case {
        const char* name;
        DWORD attributes;   // of the former file
        DWORD otherAccess;  // of another program that holds it open, 0 for none
        DWORD otherSharing; // what that program lets others do with it
    };
    const std::vector<Case> cases = {
        {"read-only", FILE_ATTRIBUTE_READONLY, 0, 0},
        {"open elsewhere for reading, no deleting", FILE_ATTRIBUTE_NORMAL, GENERIC_READ,
         FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"open elsewhere with no sharing", FILE_ATTRIBUTE_NORMAL, GENERIC_READ | GENERIC_WRITE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder / L"game.qx";
        WriteAll(path, former);
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), c.attributes));
        {
            std::optional<OpenElsewhere> other;
            if (c.otherAccess != 0) {
                other.emplace(path, c.otherAccess, c.otherSharing);
                ASSERT_TRUE(other->IsOpen());
            }
            EXPECT_FALSE(WriteWholeFile(path, game));
        }
        EXPECT_EQ(ReadAll(path), former);
        EXPECT_EQ(Names(), std::vector<std::wstring>{L"game.qx"});
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    }
}

TEST_F(GameFilesWindows, AFileOpenElsewhereForReadingWithFullSharingIsReplaced) {
    const std::filesystem::path path = folder / L"game.qx";
    WriteAll(path, former);
    const OpenElsewhere other(path, GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_TRUE(other.IsOpen());
    EXPECT_TRUE(WriteWholeFile(path, game));
    EXPECT_EQ(ReadAll(path), game);
}

TEST_F(GameFilesWindows, NothingIsWrittenWhereNoFileCanBe) {
    EXPECT_FALSE(WriteWholeFile(folder / L"missing" / L"game.qx", game));
    const std::filesystem::path subfolder = folder / L"game.qx";
    ASSERT_TRUE(std::filesystem::create_directory(subfolder));
    EXPECT_FALSE(WriteWholeFile(subfolder, game));
    EXPECT_TRUE(std::filesystem::is_empty(subfolder));
}

TEST_F(GameFilesWindows, ReadsGiveNothingForWhatCannotBeOpened) {
    EXPECT_EQ(ReadSavedGameFile(folder / L"missing.qx"), std::nullopt);
    EXPECT_EQ(ReadRecordsFile(folder / L"qx.rec"), std::nullopt);
    EXPECT_EQ(ReadSavedGameFile(folder), std::nullopt);

    const std::filesystem::path path = folder / L"game.qx";
    WriteAll(path, game);
    {
        const OpenElsewhere other(path, GENERIC_READ | GENERIC_WRITE, 0);
        ASSERT_TRUE(other.IsOpen());
        EXPECT_EQ(ReadSavedGameFile(path), std::nullopt);
        EXPECT_EQ(ReadRecordsFile(path), std::nullopt);
    }
    // Another program that lets others read and write it does not stand in the way.
    const OpenElsewhere other(path, GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(other.IsOpen());
    EXPECT_EQ(ReadSavedGameFile(path), game);
}

TEST_F(GameFilesWindows, ReadsNoMoreThanEachFileHolds) {
    Bytes withTail = game;
    withTail.insert(withTail.end(), 5000, 0xEE);
    const std::filesystem::path path = folder / L"long";
    WriteAll(path, withTail);
    EXPECT_EQ(ReadSavedGameFile(path), game);
    const std::optional<Bytes> records = ReadRecordsFile(path);
    ASSERT_TRUE(records);
    EXPECT_EQ(records->size(), RecordsReadLimit);
    EXPECT_TRUE(std::equal(records->begin(), records->end(), withTail.begin()));
}

} // namespace
} // namespace qx
