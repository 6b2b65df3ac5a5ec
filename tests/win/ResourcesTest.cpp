// What the program carries in its resources, as Windows reads them from the running program
// (the tests carry the same resources as qx.exe): the application icon in its sizes, the
// product picture, the version record and the manifest.
#include "Resources.h"

#include "QxApplication.h"

#include <windows.h>
// The version record's reader, which needs the declarations above.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <winver.h>

namespace qx::win {
namespace {

// The bytes of the resource `name` of `type`, empty when the program has none.
std::vector<std::uint8_t> ResourceBytes(const wchar_t* name, const wchar_t* type) {
    const HRSRC found = FindResourceW(QxApplication::Instance(), name, type);
    if (found == nullptr) {
        return {};
    }
    const auto* data = static_cast<const std::uint8_t*>(
        LockResource(LoadResource(QxApplication::Instance(), found)));
    return std::vector<std::uint8_t>(data, data + SizeofResource(QxApplication::Instance(), found));
}

// The edges of the pictures of a group icon, from its directory: a count at offset 4, then an
// entry of 14 bytes each whose first byte is the width (0 for 256).
std::vector<int> IconSizes(const wchar_t* name) {
    const std::vector<std::uint8_t> group = ResourceBytes(name, RT_GROUP_ICON);
    std::vector<int> sizes;
    if (group.size() < 6) {
        return sizes;
    }
    const int count = group[4] | group[5] << 8;
    for (int i = 0; i < count && 6U + 14U * static_cast<unsigned>(i) < group.size(); ++i) {
        const int width = group[6 + 14 * static_cast<std::size_t>(i)];
        sizes.push_back(width == 0 ? 256 : width);
    }
    return sizes;
}

TEST(Resources, TheApplicationIconComesInTheThemesSizesAndTheProductPictureInItsOwn) {
    EXPECT_EQ(IconSizes(L"MAINICON"), (std::vector<int>{16, 32, 48, 64, 128, 256}));
    EXPECT_EQ(IconSizes(QX_PRODUCT_PICTURE), (std::vector<int>{50}));
}

TEST(Resources, TheVersionRecordNamesTheGame) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    DWORD ignored = 0;
    std::vector<std::uint8_t> record(GetFileVersionInfoSizeW(program, &ignored));
    ASSERT_FALSE(record.empty());
    ASSERT_TRUE(GetFileVersionInfoW(program, 0, static_cast<DWORD>(record.size()), record.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000U);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001U);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000U);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001U);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // Russian, code page 1251.
    struct Value {
        const wchar_t* key;
        const wchar_t* value;
    };
    for (const Value& v :
         {Value{L"FileDescription", L"Игра \"Сдвигуны\""}, Value{L"FileVersion", L"1.0.0.1"},
          Value{L"InternalName", L"qx"}, Value{L"ProductName", L"Сдвигуны"},
          Value{L"ProductVersion", L"1.0.0.0"}}) {
        wchar_t* text = nullptr;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\041904E3\\") + v.key;
        ASSERT_TRUE(
            VerQueryValueW(record.data(), path.c_str(), reinterpret_cast<void**>(&text), &length))
            << v.key;
        EXPECT_EQ(std::wstring(text), v.value);
    }
}

// The look of the system's controls and the resolution of each screen, as the manifest asks
// them of Windows.
TEST(Resources, TheManifestAsksForTheSystemsControlsAndEachScreensResolution) {
    const std::vector<std::uint8_t> bytes =
        ResourceBytes(CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    const std::string manifest(bytes.begin(), bytes.end());
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(manifest.find("asInvoker"), std::string::npos);
}

} // namespace
} // namespace qx::win
