#pragma once

#include "MainWindow.h"
#include "ModalRunner.h"
#include "NoCancelDialog.h"
#include "support/BoardCells.h"

#include <windows.h>
// The common dialogs, which need the declarations above.
#include <commdlg.h>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace qx::test {

using Bytes = std::vector<std::uint8_t>;

// The second of the clock in the window tests: every new game within a test is the same.
inline constexpr std::int64_t FixedSecond = 1765790000;

// Stands in for the user at every modal dialog, message box and file dialog while it is
// installed: it notes what was shown and answers with the queued answers in order. A dialog is
// opened without a loop of its own for its answer, then closed with OK unless the answer closed
// it; a file dialog is cancelled unless an answer chose a file.
class FakeModalRunner final : public win::ModalRunner {
public:
    struct Shown {
        Shown(std::wstring shownKind, std::wstring shownTitle, std::wstring shownText = {})
            : kind(std::move(shownKind)), title(std::move(shownTitle)), text(std::move(shownText)) {
        }

        std::wstring kind;  // "TGetNameDlg", "TRecordsDialog", "THelpDialog", "TAboutBox",
                            // "MessageBox", "SaveDialog", "OpenDialog"
        std::wstring title; // the caption
        std::wstring text;  // the message of a message box
        UINT style = 0;     // the style of a message box, the flags of a file dialog
        std::vector<std::wstring> lines; // the lines of the records list
    };
    // Answers an open dialog; its result is the dialog's.
    using DialogAnswer = std::function<INT_PTR(win::TNoCancelDialog& dialog)>;
    // Answers a file dialog: whether a file was chosen (its name put into the settings).
    using FileAnswer = std::function<bool(OPENFILENAMEW& settings)>;

    FakeModalRunner() { Install(this); }
    ~FakeModalRunner() override { Install(nullptr); }
    FakeModalRunner(const FakeModalRunner&) = delete;
    FakeModalRunner& operator=(const FakeModalRunner&) = delete;

    void Enqueue(DialogAnswer answer) { dialogAnswers.push_back(std::move(answer)); }
    void Enqueue(FileAnswer answer) { fileAnswers.push_back(std::move(answer)); }

    INT_PTR RunDialog(win::TNoCancelDialog& dialog, HWND owner) override;
    int RunMessageBox(const std::wstring& text, const std::wstring& caption, UINT style) override;
    bool RunFileDialog(OPENFILENAMEW& settings, bool save) override;

    std::vector<Shown> shown;
    // The owners of the dialogs and file dialogs shown, in order.
    std::vector<HWND> owners;

    // Expects the dialogs shown so far to be `expected`, by kind, title and text.
    void ExpectShown(const std::vector<Shown>& expected) const;

private:
    std::deque<DialogAnswer> dialogAnswers;
    std::deque<FileAnswer> fileAnswers;
};

// What the stand-in user sees of the message box about a file, the name prompt and the records
// list.
FakeModalRunner::Shown ErrorBox(const std::wstring& text);
FakeModalRunner::Shown NamePrompt();
FakeModalRunner::Shown RecordsList(std::vector<std::wstring> lines);

// An answer that picks `path` in a file dialog.
FakeModalRunner::FileAnswer Choose(const std::filesystem::path& path);

// Pixels painted into a bitmap of their own, row by row from the top-left one.
class Picture {
public:
    Picture(int width, int height, std::vector<COLORREF> pixels)
        : FWidth(width), FHeight(height), FPixels(std::move(pixels)) {}
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    COLORREF At(int x, int y) const {
        return FPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
                       static_cast<std::size_t>(x)];
    }

private:
    int FWidth;
    int FHeight;
    std::vector<COLORREF> FPixels;
};

// What `window` paints into its client area, its background erased first, as WM_PRINT asks of
// it: the size of the client area.
Picture PrintedClient(HWND window);

// A window's place: the client area's size, and a control's rectangle in its parent's client
// area.
SIZE ClientSize(HWND window);
RECT PlaceInParent(HWND control);

// Lays `cells` (row by row) on the board of `window`, the empty position at the cell that
// holds 0.
void LayCells(win::TMainWindow& window, const std::vector<int>& cells);
// Lays the goal position with the empty cell put at (emptyY, emptyX).
void LayGoalWithEmptyAt(win::TMainWindow& window, int emptyX, int emptyY);
std::vector<int> CellsOf(const win::TMainWindow& window);

// The caption of the menu item at `position` of `menu`, accelerator mark included.
std::wstring MenuCaption(HMENU menu, int position);
// The counter in the menu bar as it reads, without the mark of its accelerator.
std::wstring CounterCaption(const win::TMainWindow& window);

// A press of `message` (WM_LBUTTONDOWN...) at (x, y) of the client area, through the window's
// message handling.
void Press(const win::TMainWindow& window, int x, int y, UINT message = WM_LBUTTONDOWN);
// A menu command, as the menu or its shortcut sends it.
void Command(const win::TMainWindow& window, int id);

Bytes ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes);

// Makes a fresh empty folder the current one for its lifetime.
class FreshCurrentFolder {
public:
    FreshCurrentFolder();
    ~FreshCurrentFolder();
    FreshCurrentFolder(const FreshCurrentFolder&) = delete;
    FreshCurrentFolder& operator=(const FreshCurrentFolder&) = delete;

    const std::filesystem::path& Path() const { return FFolder; }

private:
    std::filesystem::path FPrevious;
    std::filesystem::path FFolder;
};

// A window whose new games all fall within one second of the clock, in a fresh current folder,
// and a stand-in user who answers its modal dialogs.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();

    // Lays the board one move from the goal, with `moves` - 1 moves made, and makes the move.
    void WinWith(int moves);

    FreshCurrentFolder folder;
    FakeModalRunner modal;
    win::TMainWindow window;
};

} // namespace qx::test
