/*
 * Starts programs for the Wine tests and looks at the X screen to see what they did. A program
 * runs either with its messages thrown away or as a captured run, which gets its input up front
 * and has both output streams gathered while its end is awaited. What a window shows is judged
 * from screenshots and X properties, polled until a condition holds or a deadline passes. The
 * fixtures build on this in order: the environment and a temporary folder first, then the display,
 * then the board's place on the screen, which the later clicks and comparisons are measured from.
 */
#include "wine/WineSupport.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <poll.h>
#include <pwd.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace qx::test {

namespace {

using Clock = std::chrono::steady_clock;

// The limit for one WaitFor, not for a whole test: a test that waits three times may take three
// times as long before it fails.
constexpr auto Patience = std::chrono::seconds(60);
// How long a window just opened is given to take the focus and draw itself.
constexpr auto Settling = std::chrono::milliseconds(500);

// Forks and runs `arguments` in `folder` without waiting; the caller must reap the child. A
// negative `output` discards what the program prints. The result is -1 when the fork fails, while
// a folder that can't be entered or a program that can't be run shows only later, as exit status
// 127.
pid_t StartWithOutput(const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, int output) {
    // The pointers borrow the strings of `arguments`, and the array is filled before the fork, so
    // the child has nothing to allocate before it runs the program.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Nothing of the test's own output stays open in the programs, some of which (Wine's
        // server) outlive the test: whoever reads the test's output would wait for them.
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(output >= 0 ? output : nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
        if (chdir(folder.c_str()) == 0) {
            execvp(argv[0], argv.data());
        }
        // _exit, not exit: the child is a copy of the test process and must not run its exit
        // handlers or flush its buffered output a second time.
        _exit(127);
    }
    return child;
}

// Reaps the child and gives its exit status. A failed fork, a failed wait and a death by signal
// all come back as -1, unlike CapturedRun::Finish, which tells the signal.
int Wait(pid_t child) {
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// Starts the program and returns at once; the output is read only in Finish. When a pipe can't be
// made or filled it returns before the fork, so no child exists and Finish has nothing to wait
// for.
CapturedRun::CapturedRun(const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder, const std::string& input,
                         const std::vector<std::string>& environment, bool inputFromFile) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int in[2] = {-1, -1};
    const std::filesystem::path inputFile = folder / ".standard-input";
    if (inputFromFile) {
        std::ofstream(inputFile, std::ios::binary) << input;
    } else if (pipe(in) != 0 ||
               write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        return; // a small input fits the pipe: written whole before the program starts
    }
    // Closed before the fork, so that no process holds the writing end and the program finds the
    // end of its input right after the given bytes. With input from a file there is no pipe and
    // both ends are still -1.
    if (in[1] >= 0) {
        close(in[1]);
    }
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        return;
    }
    FChild = fork();
    if (FChild == 0) {
        // Opened before chdir, as a relative `folder` would no longer lead to the file from inside
        // it.
        const int source = inputFromFile ? open(inputFile.c_str(), O_RDONLY) : in[0];
        if (source < 0 || dup2(source, STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0 ||
            dup2(err[1], STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0) {
            // 126 tells a failure to set up the streams or the folder from 127, a program that
            // could not be run.
            _exit(126);
        }
        close(out[0]);
        close(err[0]);
        // Set before the caller's variables, so that an LC_ALL among them wins. putenv keeps the
        // pointer it is given; the strings live in the child's copy of the memory until exec
        // replaces it.
        setenv("LC_ALL", "C.UTF-8", 1);
        for (const std::string& variable : environment) {
            putenv(const_cast<char*>(variable.c_str()));
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (in[0] >= 0) {
        close(in[0]);
    }
    // The parent gives up its writing ends: while it held them, reading the pipes would never come
    // to an end.
    close(out[1]);
    close(err[1]);
    FOutChannel = out[0];
    FErrChannel = err[0];
}

// A run that was started but never finished is killed, then reaped through Finish, which also
// closes the pipes. This way a test that fails early leaves no zombie of it.
CapturedRun::~CapturedRun() {
    if (FStatus < 0 && FChild > 0) {
        kill(FChild, SIGKILL);
        Finish();
    }
}

// Waits for the program and gives its status; later calls return the stored one without waiting
// again. There is no time limit here: a program that never ends holds the test.
int CapturedRun::Finish() {
    if (FStatus >= 0 || FChild <= 0) {
        return FStatus;
    }
    // Read as the program writes, until it has ended, then what it left in the pipes: the
    // processes of Wine's own that it started (its server, its desktop) hold the pipes open
    // for as long as they run, so their end comes later.
    std::array<pollfd, 2> channels{pollfd{FOutChannel, POLLIN, 0}, pollfd{FErrChannel, POLLIN, 0}};
    // In the same order as `channels`, so one index picks both a pipe and its text.
    const std::array<std::string*, 2> texts{&FOut, &FErr};
    // Reads one piece and tells whether there was one. On end or error it closes the pipe and sets
    // its descriptor to -1, which poll passes over from then on.
    const auto readSome = [&](std::size_t i) {
        char buffer[4096];
        const ssize_t got = read(channels[i].fd, buffer, sizeof buffer);
        if (got > 0) {
            texts[i]->append(buffer, static_cast<std::size_t>(got));
            return true;
        }
        close(channels[i].fd);
        channels[i].fd = -1;
        return false;
    };
    int status = 0;
    bool ended = false;
    while (!ended) {
        // The 20 ms limit lets the loop notice the program's end even when nothing is written and
        // other processes keep the pipes open.
        poll(channels.data(), channels.size(), 20);
        for (std::size_t i = 0; i < channels.size(); ++i) {
            if (channels[i].fd >= 0 && channels[i].revents != 0) {
                readSome(i);
            }
        }
        // Checked after reading; whatever the program wrote between the last read and its end is
        // fetched by the loop below.
        ended = waitpid(FChild, &status, WNOHANG) == FChild;
    }
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (channels[i].fd >= 0) {
            // A pipe still held open by another process would block once empty. Without blocking,
            // the read fails instead, and readSome takes that as the end.
            fcntl(channels[i].fd, F_SETFL, O_NONBLOCK);
            while (readSome(i)) {
            }
        }
    }
    // The shell's way of telling a signal: SIGINT, 2, gives 130 and SIGKILL, 9, gives 137. Any
    // result is 0 or more, which marks the run as finished.
    FStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return FStatus;
}

// Asks `done` at least once, then every 100 ms. The deadline is looked at only between calls, so a
// slow `done` can run past it, and a condition met on the last call still counts.
bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + Patience;
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// A file that can't be opened reads as empty, so a caller can't tell it from an empty one.
Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A failed assertion leaves only this function; a caller that must not go on has to check
// HasFatalFailure.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

pid_t StartProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    return StartWithOutput(arguments, folder, -1);
}

int RunProgram(const std::vector<std::string>& arguments) {
    return Wait(StartProgram(arguments, std::filesystem::current_path()));
}

// Gives what the program wrote to its standard output; its messages and exit status are dropped.
// An empty result may also mean that it could not be run.
std::string ProgramOutput(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t child = StartWithOutput(arguments, std::filesystem::current_path(), pipeEnds[1]);
    // Must come before the reading: as long as this process holds a writing end, read never
    // reports the end.
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got = 0; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    // Reaped only after the output is read: a program that fills the pipe would wait for a reader
    // while this process waited for it.
    Wait(child);
    return text;
}

// Compares every second pixel of every second row, a quarter of the screen, which is enough to
// notice a window but can miss a change one pixel wide. `right` and `bottom` are just outside the
// rectangle left out. Both shots are read at the same coordinates, so they should be of the same
// screen size.
bool Screenshot::SameOutside(const Screenshot& other, int left, int top, int right,
                             int bottom) const {
    for (int y = 0; y < FHeight; y += 2) {
        for (int x = 0; x < FWidth; x += 2) {
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            if (!inside && !(At(x, y) == other.At(x, y))) {
                return false;
            }
        }
    }
    return true;
}

// With no name given, xcb takes the display from DISPLAY. xcb_connect returns a connection object
// even when it fails, hence the separate Connected, and it must be disconnected either way.
Display::Display() : FConnection(xcb_connect(nullptr, nullptr)) {}

Display::~Display() {
    xcb_disconnect(FConnection);
}

bool Display::Connected() const {
    return xcb_connection_has_error(FConnection) == 0;
}

// Takes the root window's picture, with the windows over it, and waits for the server's reply. A
// failed request gives a picture of the full size filled with the default colour, so callers may
// look up any pixel of the screen and simply find no match.
Screenshot Display::Grab() const {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(FConnection,
                            xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0,
                                          0, screen->width_in_pixels, screen->height_in_pixels,
                                          ~0U),
                            nullptr),
        &std::free);
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<Rgb> pixels;
    pixels.reserve(count);
    if (image && static_cast<std::size_t>(xcb_get_image_data_length(image.get())) >= 4 * count) {
        // 24-bit colour in 32-bit pixels, blue first.
        const std::uint8_t* data = xcb_get_image_data(image.get());
        for (std::size_t i = 0; i < count; ++i) {
            pixels.push_back({data[4 * i + 2], data[4 * i + 1], data[4 * i]});
        }
    }
    pixels.resize(count, Rgb{});
    return Screenshot(width, height, std::move(pixels));
}

namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they are released with free,
// not delete.
template <typename Reply> using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

// The 0 makes the server create an atom it does not know yet, so XCB_ATOM_NONE comes back only
// when the request fails.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const XReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string AtomName(xcb_connection_t* connection, xcb_atom_t atom) {
    const XReply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr),
        &std::free);
    if (!reply) {
        return {};
    }
    // The name in the reply has no closing zero; its length has to be given.
    return {xcb_get_atom_name_name(reply.get()),
            static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get()))};
}

// A property's value as bytes, and its format (8, 16 or 32 bits an item); empty when unset.
struct Property {
    std::vector<std::uint8_t> bytes;
    int format = 0;

    // Makes sense only for a property of format 32. Bytes that don't fill an item are dropped: 10
    // bytes give 2 items. Copied with memcpy, as the bytes needn't be aligned for 32-bit reads.
    std::vector<std::uint32_t> Items() const {
        std::vector<std::uint32_t> items(bytes.size() / 4);
        std::memcpy(items.data(), bytes.data(), items.size() * 4);
        return items;
    }
};

// Reads without deleting, whatever the property's type. The length is counted in 32-bit units, so
// up to 4 MiB are read and a longer value is cut there. A window that has gone meanwhile gives an
// empty property.
Property ReadProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name) {
    const XReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, XCB_ATOM_ANY, 0, 1U << 20),
            nullptr),
        &std::free);
    Property property;
    if (reply) {
        const auto* value = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
        property.bytes.assign(value, value + xcb_get_property_value_length(reply.get()));
        property.format = reply->format;
    }
    return property;
}

std::vector<xcb_window_t> Children(xcb_connection_t* connection, xcb_window_t window) {
    const XReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    if (!tree) {
        return {};
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

} // namespace

bool XWindow::Has(const std::string& state) const {
    return std::find(states.begin(), states.end(), state) != states.end();
}

// Finds the windows whose WM_CLASS instance name is `program`, on the root and one level below it,
// since a window manager may put a program's window inside a frame of its own. The children of a
// top window that matches are not searched.
std::vector<XWindow> Display::WindowsOf(const std::string& program) const {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    const xcb_atom_t netName = Atom(FConnection, "_NET_WM_NAME");
    const xcb_atom_t netState = Atom(FConnection, "_NET_WM_STATE");
    const xcb_atom_t netIcon = Atom(FConnection, "_NET_WM_ICON");
    std::vector<XWindow> windows;
    const auto look = [&](xcb_window_t id, bool onTheRoot) {
        // For the bytes "a.exe", zero, "b", zero the instance is "a.exe". A window without the
        // property has an empty instance.
        const Property windowClass = ReadProperty(FConnection, id, XCB_ATOM_WM_CLASS);
        // The instance name first, then the class, each ended by a zero.
        const std::string instance(
            windowClass.bytes.begin(),
            std::find(windowClass.bytes.begin(), windowClass.bytes.end(), std::uint8_t{0}));
        if (instance != program) {
            return false;
        }
        XWindow window;
        window.id = id;
        window.program = instance;
        window.onTheRoot = onTheRoot;
        const Property name = ReadProperty(FConnection, id, netName);
        window.name.assign(name.bytes.begin(), name.bytes.end());
        for (const std::uint32_t atom : ReadProperty(FConnection, id, netState).Items()) {
            window.states.push_back(AtomName(FConnection, atom));
        }
        const std::vector<std::uint32_t> owner =
            ReadProperty(FConnection, id, XCB_ATOM_WM_TRANSIENT_FOR).Items();
        window.transientFor = owner.empty() ? 0 : owner.front();
        // Pictures one after the other: width, height, then width * height pixels.
        const std::vector<std::uint32_t> icon = ReadProperty(FConnection, id, netIcon).Items();
        // Each step jumps over a header and its pixels: with 16×16 and 32×32 pictures the headers
        // are at 0 and 258, and the loop ends at 258 + 2 + 1024 = 1284. The cast keeps the product
        // from wrapping at 32 bits.
        for (std::size_t i = 0; i + 2 <= icon.size();
             i += 2 + static_cast<std::size_t>(icon[i]) * icon[i + 1]) {
            window.iconSizes.emplace_back(icon[i], icon[i + 1]);
        }
        const XReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(FConnection, xcb_get_window_attributes(FConnection, id),
                                            nullptr),
            &std::free);
        // Viewable means that the window and all its ancestors are mapped, so a window inside a
        // hidden frame does not count.
        window.mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        const XReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, id), nullptr),
            &std::free);
        if (geometry) {
            // Relative to the parent: a place on the screen for a window on the root, but a place
            // within the frame for an inner one.
            window.x = geometry->x;
            window.y = geometry->y;
            window.width = geometry->width;
            window.height = geometry->height;
        }
        windows.push_back(std::move(window));
        return true;
    };
    for (const xcb_window_t top : Children(FConnection, root)) {
        if (look(top, true)) {
            continue;
        }
        for (const xcb_window_t inner : Children(FConnection, top)) {
            look(inner, false);
        }
    }
    return windows;
}

// Skipping or failing leaves only this function. A derived SetUp must therefore check IsSkipped
// and HasFatalFailure before it uses the folder or Wine.
void WineTest::SetUp() {
    const char* build = std::getenv("QX_WINDOWS_BUILD");
    if (build == nullptr || std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no Windows build to run: scripts/windows.sh --test sets QX_WINDOWS_BUILD "
                        "and DISPLAY";
    }
    windowsBuild = build;
    wine = (windowsBuild / "wine-run.sh").string();
    std::string pattern = (std::filesystem::temp_directory_path() / "qx-wine-XXXXXX").string();
    // mkdtemp replaces the six X in place, so `pattern` holds the real name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
}

// Also runs after a skipped or failed SetUp; an empty `wine` or `folder` tells what was never set
// up. Wine is told to stop before the folder its programs ran in is removed, and an error in
// removing it does not fail the test.
void WineTest::TearDown() {
    if (!wine.empty()) {
        RunProgram({wine, "--stop"});
    }
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

// Checks only that a process was started; whether the program itself came up has to be seen on the
// screen.
void WineTest::StartUnderWine(const std::string& program) {
    ASSERT_GT(StartProgram({wine, program}, folder), 0);
}

int WineTest::RunUnderWine(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{wine};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Wait(StartProgram(command, folder));
}

std::filesystem::path WineTest::DriveC() const {
    const char* prefix = std::getenv("WINEPREFIX");
    return (prefix != nullptr ? std::filesystem::path(prefix) : windowsBuild / "wine") / "drive_c";
}

// Wine names the user's folder after the Unix login, which is looked up by user id, with "root"
// for an id that has no entry.
std::filesystem::path WineTest::SolverCache() const {
    const passwd* user = getpwuid(getuid());
    return DriveC() / "users" / (user != nullptr ? user->pw_name : "root") / "AppData" / "Local" /
           "qx";
}

// Wine's drive Z: is by default the root of the Unix file system: "/tmp/a.qx" becomes
// "Z:\tmp\a.qx". The path must be absolute.
std::string WineTest::WindowsPath(const std::filesystem::path& path) {
    std::string name = "Z:" + path.string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

void WineGame::SetUp() {
    WineTest::SetUp();
    if (!IsSkipped() && !HasFatalFailure()) {
        ASSERT_TRUE(display.Connected());
    }
}

// Must succeed before Click, CellFace or the window checks are used, as it sets `board`, which
// they all measure from.
void WineGame::StartGame(const std::string& program) {
    StartUnderWine(program);
    // Wine's desktop comes up with the first window and may paint over it once: the board
    // counts as shown when it stays where it was found.
    std::optional<std::pair<int, int>> found;
    ASSERT_TRUE(WaitFor([&] {
        const std::optional<std::pair<int, int>> first = FindBoard(display.Grab());
        if (!first) {
            return false;
        }
        std::this_thread::sleep_for(Settling);
        // Looked for again after the pause. A board that has moved or vanished differs from
        // `first`, and the wait goes on; when it succeeds, `found` is sure to hold a place.
        found = FindBoard(display.Grab());
        return found == first;
    })) << "the board did not show";
    board = *found;
    // The player's first click, on the title bar, gives the window the keyboard. Wine may paint
    // the activated window once more: the game counts as ready when, a moment later, the whole
    // board shows again, its one empty cell among the tiles.
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(WindowLeft + 60),
                          std::to_string(WindowTop + 8), "click", "1"}),
              0);
    std::this_thread::sleep_for(Settling);
    ASSERT_TRUE(WaitFor([&] { return FindBoard(display.Grab()) == board; }))
        << "the board did not show again after the window was activated";
}

// Gives the top left corner of the 200 by 200 pixel board, or nothing when no whole board shows.
// Tries 100 rows of 20 places each from the window's corner, topmost first, and so reads up to 218
// pixels to the right of that corner and 298 below it.
std::optional<std::pair<int, int>> WineGame::FindBoard(const Screenshot& screen) {
    const auto boardColour = [&](int x, int y) {
        const Rgb c = screen.At(x, y);
        return c == Black || c == Purple;
    };
    // The window's own outline is dark too: a board is where, inside such edges, every cell
    // shows the face of a tile or of the empty cell, and one cell is empty.
    const auto wholeBoardAt = [&](int left, int top) {
        int empty = 0;
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                // A cell is 50 pixels wide and judged by one pixel near its corner: column 2, row
                // 1 is read at 103 to the right and 53 down.
                const Rgb face = screen.At(left + col * 50 + 3, top + row * 50 + 3);
                if (face != Teal && face != Purple) {
                    return false;
                }
                empty += face == Purple ? 1 : 0;
            }
        }
        return empty == 1;
    };
    for (int y = WindowTop; y < WindowTop + 100; ++y) {
        for (int x = WindowLeft; x < WindowLeft + 20; ++x) {
            bool edges = true;
            // The top and left edges, 200 pixels each, are followed together and given up at the
            // first pixel of another colour, which rules out most places cheaply.
            for (int i = 0; i < 200 && edges; ++i) {
                edges = boardColour(x + i, y) && boardColour(x, y + i);
            }
            if (edges && wholeBoardAt(x, y)) {
                return std::pair{x, y};
            }
        }
    }
    return std::nullopt;
}

Rgb WineGame::CellFace(const Screenshot& screen, int col, int row) const {
    return screen.At(board.first + col * 50 + 3, board.second + row * 50 + 3);
}

// Aims at the middle of the cell: column 2, row 1 is clicked 125 to the right of the board's
// corner and 75 below it. Returns when xdotool has ended, not when the game has reacted.
void WineGame::Click(int col, int row) {
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(board.first + col * 50 + 25),
                          std::to_string(board.second + row * 50 + 25), "click", "1"}),
              0);
}

// The keys go to whichever window has the keyboard, which is why StartGame clicks the title bar
// first.
void WineGame::Key(const std::string& keys) {
    ASSERT_EQ(RunProgram({"xdotool", "key", keys}), 0);
}

void WineGame::Type(const std::string& text) {
    ASSERT_EQ(RunProgram({"xdotool", "type", "--delay", "30", text}), 0);
}

// Any change outside the game's window counts as the new window. The picture is taken before
// `act`, so that even one that opens at once is noticed, and the pause at the end lets it take the
// focus before keys are sent.
void WineGame::ExpectWindowAfter(const std::function<void()>& act, const char* what) {
    const Screenshot before = display.Grab();
    act();
    EXPECT_TRUE(WaitFor([&] { return !BesideTheWindowAsIn(display.Grab(), before); }))
        << what << " did not open";
    std::this_thread::sleep_for(Settling);
}

// `before` must have been taken while the window in question was not open; the screen beside the
// game has to look like that again.
void WineGame::ExpectGoneLike(const Screenshot& before, const char* what) {
    EXPECT_TRUE(WaitFor([&] { return BesideTheWindowAsIn(display.Grab(), before); }))
        << what << " stayed open";
}

// Leaves out the game's window, from its corner to 10 pixels past the 200 of the board, so that
// moves on the board are not taken for a window opening or closing.
bool WineGame::BesideTheWindowAsIn(const Screenshot& screen, const Screenshot& before) const {
    return screen.SameOutside(before, WindowLeft, WindowTop, board.first + 210, board.second + 210);
}

} // namespace qx::test
