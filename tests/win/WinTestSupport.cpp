/*
 * Lets window tests run without a user: modal dialogs, message boxes and file dialogs are recorded
 * and answered by the program, and the main window is driven by sent messages. An answer has to be
 * queued before the action that opens its dialog, because the dialog is opened, recorded, answered
 * and closed within that one call. What the window then shows is read back from its menu bar or
 * from a bitmap it paints into. Boards are laid cell by cell, and files go into a temporary
 * current folder that is removed afterwards.
 */
#include "WinTestSupport.h"

#include "About.h"
#include "GetN.h"
#include "HelpDlg.h"
#include "RecDialog.h"
#include "WideText.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace qx::test {

namespace {

// A dialog of another class gives "?", so a comparison with an expected kind fails instead of
// passing by chance.
std::wstring KindOf(const win::TNoCancelDialog& dialog) {
    if (dynamic_cast<const win::TGetNameDlg*>(&dialog) != nullptr) {
        return L"TGetNameDlg";
    }
    if (dynamic_cast<const win::TRecordsDialog*>(&dialog) != nullptr) {
        return L"TRecordsDialog";
    }
    if (dynamic_cast<const win::THelpDialog*>(&dialog) != nullptr) {
        return L"THelpDialog";
    }
    if (dynamic_cast<const win::TAboutBox*>(&dialog) != nullptr) {
        return L"TAboutBox";
    }
    return L"?";
}

std::vector<std::wstring> ListLines(HWND list) {
    std::vector<std::wstring> lines;
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT also writes a closing null, which LB_GETTEXTLEN does not count: a line of 3
        // characters needs a buffer of 4 and is then cut back to the 3 that were copied.
        std::wstring line(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1,
                          L'\0');
        line.resize(static_cast<std::size_t>(
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()))));
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// Opens the dialog modeless, so that the test keeps control, and records it before the answer
// runs: the entry holds the title and list as they were on opening. With no answer queued the
// result is IDOK.
INT_PTR FakeModalRunner::RunDialog(win::TNoCancelDialog& dialog, HWND owner) {
    owners.push_back(owner);
    const HWND handle = dialog.OpenModeless(owner);
    if (handle == nullptr) {
        ADD_FAILURE() << "the dialog could not be made";
        return IDCANCEL;
    }
    Shown entry{KindOf(dialog), win::WindowText(handle)};
    if (const auto* records = dynamic_cast<const win::TRecordsDialog*>(&dialog)) {
        entry.lines = ListLines(records->RecsListBox());
    }
    shown.push_back(entry);
    INT_PTR result = IDOK;
    // A failing answer still leaves no dialog behind.
    struct Closer {
        HWND handle;
        ~Closer() {
            // The OK sent below may already have destroyed the window, so only one that still
            // exists is destroyed here.
            if (IsWindow(handle) != FALSE) {
                DestroyWindow(handle);
            }
        }
    } closer{handle};
    if (!dialogAnswers.empty()) {
        // The answer leaves the queue before it runs, so one that throws is used up and does not
        // answer the next dialog too.
        DialogAnswer answer = std::move(dialogAnswers.front());
        dialogAnswers.pop_front();
        result = answer(dialog);
    }
    // An answer may have closed the dialog itself. Otherwise OK is pressed for it, whatever result
    // it returned, and that result still goes to the caller.
    if (IsWindow(handle) != FALSE) {
        SendMessageW(handle, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    return result;
}

int FakeModalRunner::RunMessageBox(const std::wstring& text, const std::wstring& caption,
                                   UINT style) {
    Shown entry{L"MessageBox", caption, text};
    entry.style = style;
    shown.push_back(entry);
    return IDOK;
}

// With no answer queued the dialog counts as cancelled. File answers have a queue of their own, so
// their order relative to dialog answers shows only in the shown list.
bool FakeModalRunner::RunFileDialog(OPENFILENAMEW& settings, bool save) {
    owners.push_back(settings.hwndOwner);
    Shown entry{save ? L"SaveDialog" : L"OpenDialog",
                settings.lpstrTitle != nullptr ? settings.lpstrTitle : L""};
    entry.style = settings.Flags;
    shown.push_back(entry);
    if (fileAnswers.empty()) {
        return false;
    }
    FileAnswer answer = std::move(fileAnswers.front());
    fileAnswers.pop_front();
    return answer(settings);
}

// Styles are not compared, and lines only where the expected entry has some. The sizes must match
// first, since the loop indexes both lists.
void FakeModalRunner::ExpectShown(const std::vector<Shown>& expected) const {
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i].kind, expected[i].kind) << i;
        EXPECT_EQ(shown[i].title, expected[i].title) << i;
        EXPECT_EQ(shown[i].text, expected[i].text) << i;
        if (!expected[i].lines.empty()) {
            EXPECT_EQ(shown[i].lines, expected[i].lines) << i;
        }
    }
}

FakeModalRunner::Shown ErrorBox(const std::wstring& text) {
    return {L"MessageBox", L"Ошибка", text};
}

FakeModalRunner::Shown NamePrompt() {
    return {L"TGetNameDlg", L"Введите своё имя"};
}

FakeModalRunner::Shown RecordsList(std::vector<std::wstring> lines) {
    FakeModalRunner::Shown entry{L"TRecordsDialog", L"Рекорды"};
    entry.lines = std::move(lines);
    return entry;
}

// The path is captured by value because the answer runs later, when the dialog opens.
FakeModalRunner::FileAnswer Choose(const std::filesystem::path& path) {
    return [path](OPENFILENAMEW& settings) {
        const std::wstring name = path.wstring();
        // nMaxFile counts the closing null as well: with room for 260 characters, the longest name
        // that fits has 259.
        if (name.size() >= settings.nMaxFile) {
            ADD_FAILURE() << "no room for the name";
            return false;
        }
        name.copy(settings.lpstrFile, name.size());
        settings.lpstrFile[name.size()] = L'\0';
        return true;
    };
}

Picture PrintedClient(HWND window) {
    const SIZE size = ClientSize(window);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = size.cx;
    format.bmiHeader.biHeight = -size.cy; // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    const HDC screen = GetDC(nullptr);
    const HDC canvas = CreateCompatibleDC(screen);
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ former = SelectObject(canvas, bitmap);
    SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(canvas), PRF_CLIENT | PRF_ERASEBKGND);
    // GDI may still hold drawing calls in a batch; they must be carried out before the bitmap's
    // memory is read directly.
    GdiFlush();
    std::vector<COLORREF> pixels;
    // At 32 bits a pixel the rows have no padding, so one index runs through the whole picture.
    const auto* row = static_cast<const std::uint32_t*>(bits);
    for (long i = 0; i < size.cx * size.cy; ++i) {
        const std::uint32_t pixel = row[i]; // 0x00RRGGBB
        // COLORREF keeps red in its lowest byte, the reverse of the bitmap: teal, 0x00008080 here,
        // becomes 0x00808000.
        pixels.push_back(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
    }
    SelectObject(canvas, former);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    ReleaseDC(nullptr, screen);
    return Picture(size.cx, size.cy, std::move(pixels));
}

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

RECT PlaceInParent(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    // The rectangle is mapped as two points, from screen coordinates to those of the parent's
    // client area.
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Takes the cells row by row: on a board 4 wide, row 1, column 2 is cells[6]. A list that is too
// short throws.
void LayCells(win::TMainWindow& window, const std::vector<int>& cells) {
    for (int row = 0; row < window.Rows(); ++row) {
        for (int col = 0; col < window.Cols(); ++col) {
            const int value = cells.at(static_cast<std::size_t>(row * window.Cols() + col));
            window.SetCell(row, col, value);
            // The window keeps the empty cell's place apart from the cells, so both must be set
            // together; X is the column and Y the row.
            if (value == 0) {
                window.SetEmptyX(col);
                window.SetEmptyY(row);
            }
        }
    }
}

void LayGoalWithEmptyAt(win::TMainWindow& window, int emptyX, int emptyY) {
    LayCells(window, test::CellsOf(GoalWithEmptyAt(window.Cols(), window.Rows(), emptyX, emptyY)));
}

std::vector<int> CellsOf(const win::TMainWindow& window) {
    return test::CellsOf(window.GameBoard());
}

std::wstring MenuCaption(HMENU menu, int position) {
    wchar_t caption[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), caption, 256, MF_BYPOSITION);
    return caption;
}

std::wstring CounterCaption(const win::TMainWindow& window) {
    std::wstring caption = MenuCaption(GetMenu(window.Handle()), 2);
    // The accelerator mark can stand inside the number: "-&35" becomes "-35".
    std::erase(caption, L'&');
    return caption;
}

// Takes client coordinates and returns only when the window has handled the press, so a test can
// check the board straight away.
void Press(const win::TMainWindow& window, int x, int y, UINT message) {
    const WPARAM keys = message == WM_RBUTTONDOWN   ? MK_RBUTTON
                        : message == WM_MBUTTONDOWN ? MK_MBUTTON
                                                    : MK_LBUTTON;
    SendMessageW(window.Handle(), message, keys, MAKELPARAM(x, y));
}

void Command(const win::TMainWindow& window, int id) {
    SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

Bytes ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path.string();
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path.string();
}

FreshCurrentFolder::FreshCurrentFolder() : FPrevious(std::filesystem::current_path()) {
    // Process number, tick count and object address together keep test processes running side by
    // side out of each other's folders.
    FFolder = std::filesystem::temp_directory_path() /
              (L"qx-win-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(GetTickCount64()) + L"-" +
               std::to_wstring(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(FFolder);
    std::filesystem::current_path(FFolder);
}

FreshCurrentFolder::~FreshCurrentFolder() {
    std::error_code ignored;
    // The folder has to be left first, as Windows does not remove a process's current folder.
    // Errors go into a code so that the destructor does not throw.
    std::filesystem::current_path(FPrevious, ignored);
    std::filesystem::remove_all(FFolder, ignored);
}

WindowTest::WindowTest() {
    // The clock is fixed before the new game, so whatever the game takes from it is the same in
    // each test.
    window.SetClock([] { return FixedSecond; });
    window.NewGame();
}

// Puts the empty cell just above the bottom right corner and presses the corner tile, which slides
// up as the last move. On a 4 by 4 board with cells of 50 the press lands at 175, 175. The counter
// starts one short because the press itself adds a move.
void WindowTest::WinWith(int moves) {
    LayGoalWithEmptyAt(window, window.Cols() - 1, window.Rows() - 2);
    window.SetMoves(moves - 1);
    const int cell = window.CellSize();
    Press(window, window.Cols() * cell - cell / 2, window.Rows() * cell - cell / 2);
}

} // namespace qx::test
