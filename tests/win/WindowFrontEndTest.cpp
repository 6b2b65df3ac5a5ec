// The session's requests as the Win32 window answers them: the file dialogs of Save and Load,
// the name prompt and the records list of a win, through to the files on disk.
#include "Cp1251.h"
#include "GetN.h"
#include "Records.h"
#include "Resources.h"
#include "SavedGame.h"
#include "WideText.h"
#include "WinTestSupport.h"
#include "support/SavedGameBytes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace qx::win {
namespace {

using test::Choose;
using test::Command;
using test::ErrorBox;
using test::FakeModalRunner;
using test::NamePrompt;
using test::RecordsList;

using WindowFrontEndTest = test::WindowTest;

// The filter as OPENFILENAMEW holds it: pairs of a name and a pattern, each ended by a NUL, and
// one more NUL after the last.
std::vector<std::wstring> FilterParts(const wchar_t* filter) {
    std::vector<std::wstring> parts;
    for (const wchar_t* at = filter; *at != L'\0'; at += parts.back().size() + 1) {
        parts.emplace_back(at);
    }
    return parts;
}

TEST_F(WindowFrontEndTest, FileDialogsHaveTheirTitlesFiltersAndOptions) {
    struct Case {
        int command;
        const wchar_t* kind;
        const wchar_t* title;
        DWORD flags;
    };
    const std::vector<Case> cases{
        {ID_OnSaveGameMenuID, L"SaveDialog", L"Сохранение игры",
         OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN | OFN_ENABLESIZING},
        {ID_OnLoadGameMenuID, L"OpenDialog", L"Загрузка игры",
         OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        modal.Enqueue(FakeModalRunner::FileAnswer([&](OPENFILENAMEW& settings) {
            EXPECT_EQ(settings.hwndOwner, window.Handle());
            EXPECT_EQ(FilterParts(settings.lpstrFilter),
                      (std::vector<std::wstring>{L"Игры qx", L"*.qx", L"Все файлы", L"*.*"}));
            EXPECT_EQ(settings.nFilterIndex, 1U);
            EXPECT_EQ(std::wstring(settings.lpstrDefExt), L"qx");
            EXPECT_EQ(std::wstring(settings.lpstrInitialDir), L".");
            EXPECT_EQ(settings.lpstrFile[0], L'\0');
            // The options of the design, and no hook: the system's own dialog. The current
            // folder is restored after it (below).
            EXPECT_EQ(settings.Flags & ~(OFN_EXPLORER | OFN_NOCHANGEDIR), c.flags);
            EXPECT_EQ(settings.Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE), 0U);
            return false;
        }));
        const std::vector<int> before = test::CellsOf(window);
        Command(window, c.command);
        ASSERT_EQ(modal.shown.size(), 1U);
        EXPECT_EQ(modal.shown[0].kind, c.kind);
        EXPECT_EQ(modal.shown[0].title, c.title);
        EXPECT_EQ(test::CellsOf(window), before) << "cancelled: nothing happens";
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
        modal.shown.clear();
    }
}

// The records file stays the one of the folder that the game runs in, wherever the player went
// to choose a game.
TEST_F(WindowFrontEndTest, TheCurrentFolderStaysAfterAFileDialog) {
    const std::filesystem::path elsewhere = folder.Path() / L"игры";
    std::filesystem::create_directory(elsewhere);
    modal.Enqueue(FakeModalRunner::FileAnswer([&](OPENFILENAMEW& settings) {
        SetCurrentDirectoryW(elsewhere.c_str()); // as Windows' dialogs may do
        return Choose(elsewhere / L"партия.qx")(settings);
    }));
    Command(window, ID_OnSaveGameMenuID);
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), folder.Path()));
    EXPECT_EQ(test::ReadFileBytes(elsewhere / L"партия.qx"), EncodeSavedGame(window.GameBoard()));
}

// The save dialog refuses a read-only file, as the one of Windows does itself, and opens again
// with the name, for another.
TEST_F(WindowFrontEndTest, TheSaveDialogRefusesAReadOnlyFileAndOpensAgain) {
    const std::filesystem::path readOnly = folder.Path() / L"занята.qx";
    test::WriteFileBytes(readOnly, test::File(4, {1, 1, 0, 0}));
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    modal.Enqueue(Choose(readOnly));
    modal.Enqueue(FakeModalRunner::FileAnswer([&](OPENFILENAMEW& settings) {
        EXPECT_EQ(std::wstring(settings.lpstrFile), readOnly.wstring());
        return Choose(folder.Path() / L"другая.qx")(settings);
    }));
    Command(window, ID_OnSaveGameMenuID);
    modal.ExpectShown({{L"SaveDialog", L"Сохранение игры"},
                       {L"MessageBox", L"Сохранение игры",
                        L"В файл «занята.qx» нельзя записать.\nВыберите другое имя файла."},
                       {L"SaveDialog", L"Сохранение игры"}});
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(test::ReadFileBytes(readOnly), test::File(4, {1, 1, 0, 0}));
    EXPECT_EQ(test::ReadFileBytes(folder.Path() / L"другая.qx"),
              EncodeSavedGame(window.GameBoard()));
}

// A game saved under a name of any script loads back with its cells, empty cell and counter.
TEST_F(WindowFrontEndTest, SavesAndLoadsAGameUnderAnyName) {
    const std::filesystem::path path = folder.Path() / L"игра 五.qx";
    test::LayGoalWithEmptyAt(window, 1, 2);
    window.SetMoves(41);
    const std::vector<int> saved = test::CellsOf(window);
    modal.Enqueue(Choose(path));
    Command(window, ID_OnSaveGameMenuID);
    const std::vector<std::uint8_t> bytes = test::ReadFileBytes(path);
    EXPECT_EQ(bytes, EncodeSavedGame(window.GameBoard()));
    ASSERT_EQ(bytes.size(), 77U);

    Command(window, ID_NewGameMenuID);
    ASSERT_NE(test::CellsOf(window), saved);
    modal.Enqueue(Choose(path));
    Command(window, ID_OnLoadGameMenuID);
    EXPECT_EQ(test::CellsOf(window), saved);
    EXPECT_EQ(window.EmptyX(), 1);
    EXPECT_EQ(window.EmptyY(), 2);
    EXPECT_EQ(test::CounterCaption(window), L"41");
    EXPECT_TRUE(modal.shown.size() == 2U);
}

TEST_F(WindowFrontEndTest, FilesThatCannotBeWrittenOrReadAreReported) {
    // A file in a folder that does not exist cannot be made.
    modal.Enqueue(Choose(folder.Path() / L"нет" / L"игра.qx"));
    Command(window, ID_OnSaveGameMenuID);
    modal.Enqueue(Choose(folder.Path() / L"нет.qx"));
    Command(window, ID_OnLoadGameMenuID);
    const std::filesystem::path damaged = folder.Path() / L"два нуля.qx";
    test::WriteFileBytes(damaged, test::File(4, {2, 1, 0, 0, 0}));
    modal.Enqueue(Choose(damaged));
    Command(window, ID_OnLoadGameMenuID);
    modal.ExpectShown({{L"SaveDialog", L"Сохранение игры"},
                       ErrorBox(L"Не удалось создать файл"),
                       {L"OpenDialog", L"Загрузка игры"},
                       ErrorBox(L"Не удалось открыть файл"),
                       {L"OpenDialog", L"Загрузка игры"},
                       ErrorBox(L"Файл повреждён или имеет неверный формат")});
    EXPECT_EQ(window.Cols(), 2) << "a second empty cell: a new game of the file's size";
}

// The first win where no records file exists: the message about it, the name prompt, the
// records list with the one result, and the name in Windows-1251 in the file.
TEST_F(WindowFrontEndTest, AWinAsksTheNameAndWritesItInTheRecordsFile) {
    modal.Enqueue([](TNoCancelDialog& open) -> INT_PTR {
        auto& prompt = static_cast<TGetNameDlg&>(open);
        EXPECT_EQ(WindowText(prompt.Promt()), L"Поздравляем! Вы победили, затратив 22 хода");
        SetWindowTextW(prompt.UserName(), L"Ёжик");
        return IDOK;
    });
    WinWith(22);
    modal.ExpectShown(
        {ErrorBox(L"Не удалось открыть файл"), NamePrompt(), RecordsList({L"Ёжик - 22"})});
    EXPECT_EQ(test::ReadFileBytes(folder.Path() / L"qx.rec"),
              EncodeRecords(std::vector<TRecordEntry>{MakeRecordEntry(*Utf8ToCp1251("Ёжик"), 22)}));
    EXPECT_EQ(window.Moves(), 0);
    EXPECT_FALSE(window.IsSolved());
    for (const HWND owner : modal.owners) {
        EXPECT_EQ(owner, window.Handle()) << "the dialogs hold the main window";
    }
}

} // namespace
} // namespace qx::win
