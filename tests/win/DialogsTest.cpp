// The dialogs of the Win32 front end: their layouts in pixels, their captions and buttons, and
// what each one shows and gives back.
#include "About.h"
#include "CellPainter.h"
#include "Dpi.h"
#include "GameTexts.h"
#include "GetN.h"
#include "HelpDlg.h"
#include "ProductInfo.h"
#include "RecDialog.h"
#include "Resources.h"
#include "WideText.h"
#include "WinTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace qx::win {
namespace {

using test::FakeModalRunner;
using test::PlaceInParent;

struct Place {
    int id;
    RECT rect; // left, top, right, bottom
};

struct LayoutCase {
    const char* name;
    std::function<std::unique_ptr<TNoCancelDialog>()> make;
    const wchar_t* caption;
    SIZE client;
    std::vector<Place> places;
    bool closeBox;

    friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
};

RECT Rect(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
}

class DialogLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    FakeModalRunner modal;
};

// At the resolution the layouts were made for, each dialog opens centred on the screen with its
// client area and its controls at their pixels, whatever its font's dialog units come to, and
// the focus on OK.
TEST_P(DialogLayout, OpensCentredAtItsPixelsWithTheFocusOnOk) {
    const LayoutCase& c = GetParam();
    ASSERT_EQ(WindowDpi(nullptr), DesignDpi) << "the expected pixels are those of 96 dpi";
    const std::unique_ptr<TNoCancelDialog> dialog = c.make();
    modal.Enqueue([&](TNoCancelDialog& open) -> INT_PTR {
        const HWND handle = open.Handle();
        EXPECT_EQ(WindowText(handle), c.caption);
        const SIZE client = test::ClientSize(handle);
        EXPECT_EQ(client.cx, c.client.cx);
        EXPECT_EQ(client.cy, c.client.cy);
        for (const Place& place : c.places) {
            const RECT at = PlaceInParent(open.Item(place.id));
            EXPECT_TRUE(EqualRect(&at, &place.rect))
                << "control " << place.id << " at " << at.left << "," << at.top << " to "
                << at.right << "," << at.bottom;
        }
        RECT frame{};
        GetWindowRect(handle, &frame);
        EXPECT_NEAR(frame.left + frame.right, GetSystemMetrics(SM_CXSCREEN), 1);
        EXPECT_NEAR(frame.top + frame.bottom, GetSystemMetrics(SM_CYSCREEN), 1);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE));
        EXPECT_EQ((style & WS_SYSMENU) != 0, c.closeBox);
        EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0U);
        EXPECT_EQ(GetFocus(), open.Item(IDOK));
        EXPECT_EQ(WindowText(open.Item(IDOK)), L"OK");
        EXPECT_NE(GetWindowLongPtrW(open.Item(IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
        // The font holds Cyrillic letters.
        const auto font = reinterpret_cast<HFONT>(SendMessageW(open.Item(IDOK), WM_GETFONT, 0, 0));
        LOGFONTW logical{};
        GetObjectW(font, sizeof logical, &logical);
        EXPECT_EQ(logical.lfCharSet, RUSSIAN_CHARSET);
        return IDOK;
    });
    dialog->ShowModal(nullptr);
    EXPECT_EQ(modal.shown.size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogLayout,
    ::testing::Values(
        LayoutCase{"GetNameDlg",
                   [] { return std::make_unique<TGetNameDlg>(L"Поздравляем!"); },
                   L"Введите своё имя",
                   {313, 88},
                   {{IDC_Promt, Rect(8, 8, 289, 17)},
                    {IDC_UserName, Rect(8, 32, 297, 25)},
                    {IDOK, Rect(119, 60, 75, 25)}},
                   true},
        LayoutCase{"RecordsDialog",
                   [] { return std::make_unique<TRecordsDialog>(std::vector<std::wstring>{}); },
                   L"Рекорды",
                   {313, 213},
                   {{IDC_RecsListBox, Rect(0, 0, 313, 169)}, {IDOK, Rect(119, 180, 75, 25)}},
                   false},
        LayoutCase{"HelpDialog",
                   [] { return std::make_unique<THelpDialog>(); },
                   L"Помощь по \"Сдвигунам\" ",
                   {632, 323},
                   {{IDC_Memo1, Rect(16, 16, 601, 65)},
                    {IDC_Memo2, Rect(16, 96, 185, 41)},
                    {IDC_Image1, Rect(208, 88, 201, 201)},
                    {IDC_Memo3, Rect(416, 96, 201, 41)},
                    {IDOK, Rect(271, 292, 75, 25)}},
                   true},
        LayoutCase{"AboutBox",
                   [] { return std::make_unique<TAboutBox>(); },
                   L"О программе",
                   {298, 213},
                   {{IDC_Panel1, Rect(8, 8, 281, 161)},
                    {IDC_ProgramIcon, Rect(24, 24, 50, 50)},
                    {IDC_Comments, Rect(16, 112, 263, 39)},
                    {IDOK, Rect(111, 180, 75, 25)}},
                   true}),
    [](const auto& param) { return std::string(param.param.name); });

struct CloseCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool closes;
};

// No dialog has a cancel button, so Escape (the cancel command it sends) closes none, nor does
// the close request of a memo that has the focus when Escape is pressed; the close box does.
TEST(NoCancelDialog, OnlyOkAndTheCloseBoxCloseIt) {
    FakeModalRunner modal;
    const std::vector<CloseCase> cases{
        {"Escape", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), false},
        {"a memo's close request", WM_CLOSE, 0, false},
        {"the close box", WM_SYSCOMMAND, SC_CLOSE, true},
        {"OK", WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        THelpDialog dialog;
        modal.Enqueue([&](TNoCancelDialog& open) -> INT_PTR {
            SendMessageW(open.Handle(), c.message, c.wParam, 0);
            EXPECT_EQ(IsWindow(open.Handle()) == FALSE, c.closes);
            return IDOK;
        });
        dialog.ShowModal(nullptr);
    }
}

// The Help dialog's memos take Enter for themselves instead of passing it to OK, and cannot be
// edited.
TEST(HelpDialog, ShowsTheRulesTheContactsAndTheGoalPicture) {
    FakeModalRunner modal;
    THelpDialog dialog;
    modal.Enqueue([](TNoCancelDialog& open) -> INT_PTR {
        auto& help = static_cast<THelpDialog&>(open);
        EXPECT_EQ(WindowText(help.Memo1()), Widen(texts::Rules));
        EXPECT_EQ(WindowText(help.Memo2()),
                  Widen(texts::HomepagePrefix) + Widen(product::Homepage));
        EXPECT_EQ(WindowText(help.Memo3()),
                  Widen(texts::AuthorEmailPrefix) + Widen(product::AuthorEmail));
        for (const HWND memo : {help.Memo1(), help.Memo2(), help.Memo3()}) {
            const auto style = GetWindowLongPtrW(memo, GWL_STYLE);
            EXPECT_NE(style & ES_READONLY, 0);
            EXPECT_NE(style & ES_WANTRETURN, 0);
            EXPECT_EQ(style & (WS_VSCROLL | WS_HSCROLL), 0);
            EXPECT_NE(SendMessageW(memo, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS, 0);
        }

        // The goal position, as the board paints it, from the control's top-left corner.
        const test::Picture picture = test::PrintedClient(help.Image1());
        EXPECT_EQ(picture.Width(), 201);
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                const int left = col * 50;
                const int top = row * 50;
                if (row == 3 && col == 3) {
                    EXPECT_EQ(picture.At(left + 25, top + 25), clPurple);
                    EXPECT_EQ(picture.At(left, top), clPurple);
                    continue;
                }
                EXPECT_EQ(picture.At(left, top), clBlack) << row << "," << col;
                EXPECT_EQ(picture.At(left + 1, top + 1), clBlack) << row << "," << col;
                EXPECT_EQ(picture.At(left + 2, top + 2), clTeal) << row << "," << col;
            }
        }
        EXPECT_EQ(picture.At(200, 200), GetSysColor(COLOR_BTNFACE));
        return IDOK;
    });
    dialog.ShowModal(nullptr);
    ASSERT_EQ(modal.shown.size(), 1U);
}

TEST(AboutBox, ShowsTheProductsPictureNameVersionAndLines) {
    FakeModalRunner modal;
    TAboutBox dialog;
    modal.Enqueue([](TNoCancelDialog& open) -> INT_PTR {
        auto& about = static_cast<TAboutBox&>(open);
        EXPECT_EQ(WindowText(about.ProductName()), L"Сдвигуны");
        EXPECT_EQ(WindowText(about.Version()), L"Версия 1.0");
        EXPECT_EQ(WindowText(about.Copyright()), Widen(product::Copyright));
        EXPECT_EQ(WindowText(about.Comments()), Widen(product::DistributionNote));
        // The labels that size themselves to their text keep their places.
        EXPECT_EQ(PlaceInParent(about.ProductName()).left, 96);
        EXPECT_EQ(PlaceInParent(about.Version()).top, 48);
        EXPECT_EQ(PlaceInParent(about.Copyright()).top, 88);
        EXPECT_NE(GetWindowLongPtrW(open.Item(IDC_Panel1), GWL_STYLE) & SS_ETCHEDFRAME, 0);

        // The product picture: a teal field in a black frame, as large as the control.
        const test::Picture picture = test::PrintedClient(about.ProgramIcon());
        EXPECT_EQ(picture.Width(), 50);
        EXPECT_EQ(picture.At(0, 0), clBlack);
        EXPECT_EQ(picture.At(49, 49), clBlack);
        EXPECT_EQ(picture.At(4, 25), clTeal);
        return IDOK;
    });
    dialog.ShowModal(nullptr);
    ASSERT_EQ(modal.shown.size(), 1U);
}

TEST(RecordsDialog, ListsTheLinesInTheirOrderTenOfThemWithoutScrolling) {
    FakeModalRunner modal;
    std::vector<std::wstring> lines;
    for (int i = 0; i < 10; ++i) {
        lines.push_back(L"Игрок " + std::to_wstring(10 - i) + L" - " + std::to_wstring(20 + i));
    }
    TRecordsDialog dialog(lines);
    modal.Enqueue([&](TNoCancelDialog& open) -> INT_PTR {
        const HWND list = static_cast<TRecordsDialog&>(open).RecsListBox();
        EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), TRecordsDialog::LineHeight);
        EXPECT_EQ(GetWindowLongPtrW(list, GWL_STYLE) & LBS_SORT, 0);
        RECT inside{};
        GetClientRect(list, &inside);
        EXPECT_GE(inside.bottom / TRecordsDialog::LineHeight, 10) << "ten lines fit";
        return IDOK;
    });
    dialog.ShowModal(nullptr);
    ASSERT_EQ(modal.shown.size(), 1U);
    EXPECT_EQ(modal.shown[0].lines, lines);
}

// The name box starts with «Аноним», takes 50 characters, and refuses one that the records file
// cannot store; the name is what it holds when the dialog closes, however it is closed.
TEST(GetNameDlg, GivesTheNameLeftInItsBox) {
    FakeModalRunner modal;
    struct Case {
        const char* name;
        std::function<void(TGetNameDlg&)> type;
        std::wstring expected;
        bool closeBox;
    };
    const auto typing = [](std::wstring text) {
        return [text](TGetNameDlg& dialog) {
            for (const wchar_t c : text) {
                SendMessageW(dialog.UserName(), WM_CHAR, c, 0);
            }
        };
    };
    const auto clear = [](TGetNameDlg& dialog) { SetWindowTextW(dialog.UserName(), L""); };
    const std::vector<Case> cases{
        {"untouched", [](TGetNameDlg&) {}, L"Аноним", false},
        {"untouched, by the close box", [](TGetNameDlg&) {}, L"Аноним", true},
        {"typed after it", typing(L" Ёж"), L"Аноним Ёж", false},
        {"cleared", clear, L"", false},
        {"a letter beyond the code page refused",
         [&](TGetNameDlg& dialog) {
             clear(dialog);
             typing(L"Ли五")(dialog);
         },
         L"Ли", false},
        {"at most 50 characters",
         [&](TGetNameDlg& dialog) {
             clear(dialog);
             typing(std::wstring(60, L'я'))(dialog);
         },
         std::wstring(50, L'я'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGetNameDlg dialog(L"Поздравляем! Вы победили, затратив 42 хода");
        modal.Enqueue([&](TNoCancelDialog& open) -> INT_PTR {
            auto& prompt = static_cast<TGetNameDlg&>(open);
            EXPECT_EQ(WindowText(prompt.Promt()), L"Поздравляем! Вы победили, затратив 42 хода");
            EXPECT_EQ(WindowText(prompt.UserName()), L"Аноним");
            SendMessageW(prompt.UserName(), EM_SETSEL, 6, 6);
            c.type(prompt);
            SendMessageW(open.Handle(), c.closeBox ? WM_SYSCOMMAND : WM_COMMAND,
                         c.closeBox ? SC_CLOSE : MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return IDOK;
        });
        dialog.ShowModal(nullptr);
        EXPECT_EQ(dialog.Name(), c.expected);
    }
}

} // namespace
} // namespace qx::win
