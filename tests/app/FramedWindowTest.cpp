// The game's window on a desktop with a real window manager: openbox on a virtual X display,
// where the window gets a frame and a title bar that the offscreen tests never see.
#include "support/WindowFixture.h"

#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace qx::app {
namespace {

using Clock = std::chrono::steady_clock;

// Generous: the machine may be busy, and a sanitizer build starts slowly.
constexpr auto Patience = std::chrono::seconds(30);

// Calls `done` every 50 ms until it holds or Patience runs out; whether it held.
bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + Patience;
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

// A reply of xcb, freed with free() as xcb asks.
template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> XcbReply<Reply> Owned(Reply* reply) {
    return XcbReply<Reply>(reply, &std::free);
}

// A client connection to the virtual display, for looking at its windows.
class XDisplay {
public:
    explicit XDisplay(const std::string& name) : FConnection(xcb_connect(name.c_str(), nullptr)) {}
    ~XDisplay() { xcb_disconnect(FConnection); }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool Connected() const { return xcb_connection_has_error(FConnection) == 0; }
    xcb_window_t Root() const {
        return xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    }

    xcb_atom_t Atom(const char* name) const {
        const auto reply = Owned(xcb_intern_atom_reply(
            FConnection,
            xcb_intern_atom(FConnection, 0, static_cast<std::uint16_t>(std::string(name).size()),
                            name),
            nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // The 32-bit values of a property, empty when the window does not have it.
    std::vector<std::uint32_t> Cardinals(xcb_window_t window, const char* property) const {
        const auto reply = Property(window, property);
        std::vector<std::uint32_t> values;
        if (reply && reply->format == 32) {
            const auto* data =
                static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
            values.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
        }
        return values;
    }

    std::string Text(xcb_window_t window, const char* property) const {
        const auto reply = Property(window, property);
        if (!reply || reply->format != 8) {
            return {};
        }
        const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
        return std::string(data,
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    }

    xcb_window_t Parent(xcb_window_t window) const {
        const auto reply =
            Owned(xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, window), nullptr));
        return reply ? reply->parent : xcb_window_t{XCB_WINDOW_NONE};
    }

    bool Viewable(xcb_window_t window) const {
        const auto reply = Owned(xcb_get_window_attributes_reply(
            FConnection, xcb_get_window_attributes(FConnection, window), nullptr));
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // The top-left corner of `window` in root coordinates.
    std::optional<QPoint> Corner(xcb_window_t window) const {
        const auto reply = Owned(xcb_translate_coordinates_reply(
            FConnection, xcb_translate_coordinates(FConnection, window, Root(), 0, 0), nullptr));
        if (!reply) {
            return std::nullopt;
        }
        return QPoint(reply->dst_x, reply->dst_y);
    }

private:
    XcbReply<xcb_get_property_reply_t> Property(xcb_window_t window, const char* property) const {
        return Owned(xcb_get_property_reply(FConnection,
                                            xcb_get_property(FConnection, 0, window, Atom(property),
                                                             XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                            nullptr));
    }

    xcb_connection_t* FConnection;
};

// Xvfb and openbox, both ended with the test.
class ManagedDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty()) {
            GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
        }
        if (openbox.isEmpty()) {
            GTEST_SKIP() << "openbox is not installed (package openbox)";
        }
        // Xvfb picks a free display and writes its number on the descriptor given.
        server.setStandardErrorFile(QProcess::nullDevice());
        server.start(xvfb,
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("1024x768x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(WaitFor([&] {
            server.waitForReadyRead(50);
            return server.canReadLine() || server.state() == QProcess::NotRunning;
        }));
        const QString number = QString::fromLatin1(server.readLine()).trimmed();
        ASSERT_FALSE(number.isEmpty()) << "Xvfb did not start";
        display = QStringLiteral(":") + number;
        x = std::make_unique<XDisplay>(display.toStdString());
        ASSERT_TRUE(x->Connected()) << display.toStdString();

        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        manager.setProcessEnvironment(environment);
        manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        manager.start(openbox, {QStringLiteral("--sm-disable")});
        // A window manager announces itself on the root window once it manages windows.
        ASSERT_TRUE(WaitFor([&] {
            return !x->Cardinals(x->Root(), "_NET_SUPPORTING_WM_CHECK").empty();
        })) << "openbox did not start";
    }

    void TearDown() override {
        for (QProcess* process : {&game, &manager, &server}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000)) {
                    process->kill();
                    process->waitForFinished();
                }
            }
        }
    }

    // Starts the game as a player would, in a folder of its own. What it writes on its standard
    // error goes to `errors` when given, else to the test's own.
    void StartGame(const QString& errors = {}) {
        game.setProcessEnvironment(environment);
        game.setWorkingDirectory(folder.path());
        if (errors.isEmpty()) {
            game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        } else {
            game.setStandardErrorFile(errors);
        }
        game.start(QString::fromUtf8(QX_GAME_PATH), {});
    }

    // The game's main window once the window manager has framed it and shows it.
    std::optional<xcb_window_t> FramedGameWindow() const {
        std::optional<xcb_window_t> found;
        WaitFor([&] {
            for (const std::uint32_t client : x->Cardinals(x->Root(), "_NET_CLIENT_LIST")) {
                if (x->Text(client, "_NET_WM_NAME") == "Сдвигуны" &&
                    x->Cardinals(client, "_NET_FRAME_EXTENTS").size() == 4 && x->Viewable(client)) {
                    found = client;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // The window that holds `client` among the root's children: the frame that the window
    // manager put around it.
    xcb_window_t FrameOf(xcb_window_t client) const {
        xcb_window_t window = client;
        for (xcb_window_t parent = x->Parent(window);
             parent != x->Root() && parent != XCB_WINDOW_NONE; parent = x->Parent(window)) {
            window = parent;
        }
        return window;
    }

    QProcess server;
    QProcess manager;
    QProcess game;
    QString display;
    QProcessEnvironment environment;
    std::unique_ptr<XDisplay> x;
    QTemporaryDir folder;
};

TEST_F(ManagedDesktop, TheFrameOfTheWindowStandsAtItsDesignedPlace) {
    StartGame();
    const std::optional<xcb_window_t> client = FramedGameWindow();
    ASSERT_TRUE(client) << "the game's window did not appear framed";
    const xcb_window_t frame = FrameOf(*client);
    ASSERT_NE(frame, *client) << "the window manager put no frame around the window";

    // The window manager may still move it after it first shows it: wait until it rests.
    std::optional<QPoint> frameCorner;
    std::optional<QPoint> clientCorner;
    int unchanged = 0;
    WaitFor([&] {
        const std::optional<QPoint> nowFrame = x->Corner(frame);
        const std::optional<QPoint> nowClient = x->Corner(*client);
        unchanged = nowFrame == frameCorner && nowClient == clientCorner ? unchanged + 1 : 0;
        frameCorner = nowFrame;
        clientCorner = nowClient;
        return unchanged >= 10; // half a second
    });
    ASSERT_TRUE(frameCorner && clientCorner);
    EXPECT_EQ(*frameCorner, QPoint(198, 117));
    // The frame has a title bar above the client area.
    const std::vector<std::uint32_t> extents = x->Cardinals(*client, "_NET_FRAME_EXTENTS");
    EXPECT_GT(extents[2], 0U) << "no title bar";
    EXPECT_EQ(*clientCorner,
              *frameCorner + QPoint(static_cast<int>(extents[0]), static_cast<int>(extents[2])));
}

// As when the game is started as root on a server, or under su: the session has no runtime
// folder, of which Qt would warn.
TEST_F(ManagedDesktop, TheGameStartsWithoutAWordInASessionWithoutARuntimeFolder) {
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    const QString errors = folder.filePath(QStringLiteral("errors.txt"));
    StartGame(errors);
    ASSERT_TRUE(FramedGameWindow()) << "the game's window did not appear framed";
    QFile written(errors);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(written.readAll()), QString());
}

} // namespace
} // namespace qx::app
