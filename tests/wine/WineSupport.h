#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

// qx.exe, the Windows build, as a player meets it: run by Wine on a virtual X display, pressed
// and typed at with xdotool and looked at in screenshots. The Windows build is named by
// QX_WINDOWS_BUILD (its build folder, with its Wine runner and its packages) and the display by
// DISPLAY; scripts/windows.sh --test sets both.
namespace qx::test {

using Bytes = std::vector<std::uint8_t>;

// Calls `done` every 100 ms until it holds, for a minute at most (Wine starts slowly on a busy
// machine); whether it held.
bool WaitFor(const std::function<bool()>& done);

Bytes ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);

// Starts `arguments` in `folder`: its process id.
pid_t StartProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder);
// Runs `arguments` to its end: its exit status, -1 when it did not exit.
int RunProgram(const std::vector<std::string>& arguments);
// Runs `arguments` to its end: what it wrote on its standard output.
std::string ProgramOutput(const std::vector<std::string>& arguments);

// A program started in `folder` with `input` on its standard input (through a pipe, or from a
// file when `inputFromFile`) and its standard output and error each into a pipe of its own,
// with `environment` ("NAME=value") added to the test's and a UTF-8 locale, in which Wine reads
// the words and the names of files as UTF-8. Killed when it goes, if it is still running.
class CapturedRun {
public:
    CapturedRun(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                const std::string& input = {}, const std::vector<std::string>& environment = {},
                bool inputFromFile = false);
    CapturedRun(const CapturedRun&) = delete;
    CapturedRun& operator=(const CapturedRun&) = delete;
    ~CapturedRun();

    pid_t Process() const { return FChild; }
    // Reads what is left and waits for the end: the status as the shell tells it (128 and the
    // number of the signal that ended the program, if one did).
    int Finish();
    const std::string& Out() const { return FOut; }
    const std::string& Err() const { return FErr; }

private:
    pid_t FChild = -1;
    int FOutChannel = -1;
    int FErrChannel = -1;
    int FStatus = -1;
    std::string FOut;
    std::string FErr;
};

struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb Purple{128, 0, 128};
inline constexpr Rgb Teal{0, 128, 128};
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};

// The whole screen of the display at one moment.
class Screenshot {
public:
    Screenshot(int width, int height, std::vector<Rgb> pixels)
        : FWidth(width), FHeight(height), FPixels(std::move(pixels)) {}
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    Rgb At(int x, int y) const {
        return FPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
                       static_cast<std::size_t>(x)];
    }
    // Whether the two show the same outside the rectangle [left, right) x [top, bottom), looked
    // at every other pixel.
    bool SameOutside(const Screenshot& other, int left, int top, int right, int bottom) const;

private:
    int FWidth;
    int FHeight;
    std::vector<Rgb> FPixels;
};

// A window of a program on the display, as the X server and a window manager see it: a child
// of the root window, or of Wine's desktop window on it.
struct XWindow {
    std::uint32_t id = 0;
    std::string name;                           // _NET_WM_NAME
    std::string program;                        // WM_CLASS: the program's file name
    std::vector<std::string> states;            // the atoms of _NET_WM_STATE, by name
    std::uint32_t transientFor = 0;             // WM_TRANSIENT_FOR
    std::vector<std::pair<int, int>> iconSizes; // of the pictures in _NET_WM_ICON
    bool onTheRoot = false;                     // rather than in Wine's desktop
    bool mapped = false;
    int x = 0; // the place and size of its X window in its parent
    int y = 0;
    int width = 0;
    int height = 0;

    bool Has(const std::string& state) const;
};

// A client of the display, for its screenshots and its windows.
class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool Connected() const;
    Screenshot Grab() const;
    // The windows of `program` (its file name) on the display.
    std::vector<XWindow> WindowsOf(const std::string& program) const;

private:
    xcb_connection_t* FConnection;
};

// A test with the Windows build at hand, in a fresh folder of its own; every program it started
// under Wine is ended after it.
class WineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts `program` (a Windows path or one of this system) under Wine in the test's folder.
    void StartUnderWine(const std::string& program);
    // Runs `arguments` under Wine to their end: the exit status.
    int RunUnderWine(const std::vector<std::string>& arguments);

    // The folder of drive C: of the Wine prefix.
    std::filesystem::path DriveC() const;
    // The cache folder of qx-solve.exe in the prefix, %LOCALAPPDATA%\qx, which Wine sets for
    // every program whatever the environment says.
    std::filesystem::path SolverCache() const;
    // A path of this system as Windows programs under Wine name it.
    static std::string WindowsPath(const std::filesystem::path& path);

    std::filesystem::path windowsBuild;
    std::string wine;
    std::filesystem::path folder;
};

// The game on Wine's desktop, which covers the display from its top-left corner: its window's
// frame stands at (198, 117), its board below the menu bar.
class WineGame : public WineTest {
protected:
    static constexpr int WindowLeft = 198;
    static constexpr int WindowTop = 117;

    void SetUp() override;

    // Starts the game and waits until its board shows.
    void StartGame(const std::string& program);

    // The top-left pixel of the board in `screen`: the first place below and right of the
    // window's corner whose top row and left column of 200 pixels are all the black of the
    // tiles' frames or the purple of the empty cell.
    static std::optional<std::pair<int, int>> FindBoard(const Screenshot& screen);

    // The colour just inside the frame of the cell at (row, col): purple for the empty cell,
    // teal for a tile.
    Rgb CellFace(const Screenshot& screen, int col, int row) const;

    // A left click in the middle of the cell at (row, col); keys and text for the focused window.
    void Click(int col, int row);
    void Key(const std::string& keys);
    void Type(const std::string& text);

    // Runs `act`, then waits until a window opens beside the main window (a dialog or a
    // message box) and has settled.
    void ExpectWindowAfter(const std::function<void()>& act, const char* what);
    // Waits until the screen beside the main window shows again what `before` shows.
    void ExpectGoneLike(const Screenshot& before, const char* what);
    bool BesideTheWindowAsIn(const Screenshot& screen, const Screenshot& before) const;

    Display display;
    std::pair<int, int> board{0, 0};
};

} // namespace qx::test
