/*
 * Checks the sources that tell how long the user has been idle, and the chain that asks them in
 * turn until one can tell. Answers come through a callback, so the tests ask through one helper
 * that runs the event loop until the answer arrives. The desktop services are mocks on a session
 * bus of their own, and the X server source runs against a separate display where the mouse can be
 * moved. An empty answer means that a source cannot tell, which is different from an idle time of
 * 0.
 */
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <QProcess>
#include <QTest>
#include <memory>

#include "platform/IdleTime.h"
#include "support/DBusMock.h"
#include "support/FakeIdleTime.h"
#include "support/XDisplay.h"

namespace {

const QString kMutter = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
// The service is there but replies with a D-Bus error, unlike a case without code, where no
// service has the name.
constexpr const char* kFails =
    "raise dbus.exceptions.DBusException('busy', name='org.freedesktop.DBus.Error.Failed')";

// Asks once and waits for the answer, which must not come inside the call. `other` is a source
// the test answers itself, with `otherMs`, once it is asked.
std::optional<qint64> AskNow(IdleTime& idle, FakeIdleTime* other = nullptr,
                             std::optional<qint64> otherMs = {}) {
    // Kept apart from `got`, because an empty answer is an answer too.
    bool came = false;
    std::optional<qint64> got;
    idle.Ask([&](std::optional<qint64> idleMs) {
        came = true;
        got = idleMs;
    });
    // No event loop has run since Ask, so an answer here could only have come from within the
    // call.
    EXPECT_FALSE(came) << "answered inside the call";
    // The wait ends when the chain reaches `other` or when an earlier source has already answered.
    // Without the second condition, the cases that never ask `other` would wait the full five
    // seconds.
    if (other != nullptr) {
        (void)QTest::qWaitFor([&] { return came || !other->waiting.empty(); }, 5000);
        other->Answer(otherMs);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return came; }, 5000)) << "no answer";
    return got;
}

// A service on the bus whose one method answers as the python `code` says; none without code.
std::unique_ptr<DBusMock> Serve(const std::shared_ptr<SessionBus>& bus, const QString& service,
                                const QString& path, const QString& method, const char* code,
                                const QString& type) {
    if (code == nullptr) {
        return nullptr;
    }
    auto mock = std::make_unique<DBusMock>(bus, service, path);
    EXPECT_TRUE(mock->Started()) << service.toStdString();
    mock->AddMethod(service, method, {}, type, QString::fromUtf8(code));
    return mock;
}

TEST(IdleTimeTest, TheFirstSourceThatCanTellAnswers) {
    struct Case {
        const char* label;
        const char* mutter;  // python for GetIdletime; none: GNOME is not there
        const char* screenSaver;
        std::optional<qint64> xServer;
        std::optional<qint64> expected;
        // Zero shows that a later source is left alone once an earlier one has answered.
        int xServerAsked;
    };
    // 5000000000 is above 4294967295, the largest unsigned 32-bit number, so it arrives whole only
    // if the 64-bit reply (D-Bus type "t") is not narrowed on the way. The case with 0 from the X
    // server shows that 0 is passed on as a real answer.
    const Case cases[] = {
        {"GNOME before the rest", "ret = 1200", "ret = 5000", 7, 1200, 0},
        {"GNOME past 32 bits", "ret = 5000000000", nullptr, 7, 5000000000, 0},
        {"the screen saver without GNOME", nullptr, "ret = 5000", 7, 5000, 0},
        {"the screen saver when GNOME fails", kFails, "ret = 5000", 7, 5000, 0},
        {"the X server when neither is there", nullptr, nullptr, 7, 7, 1},
        {"the X server when both fail", kFails, kFails, 0, 0, 1},
        {"nobody", nullptr, nullptr, std::nullopt, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new bus for each case, so that no service of the case before can answer.
        const auto bus = std::make_shared<SessionBus>();
        ASSERT_TRUE(bus->Started());
        const auto mutter =
            Serve(bus, kMutter, QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                  QStringLiteral("GetIdletime"), c.mutter, QStringLiteral("t"));
        const auto screenSaver =
            Serve(bus, kScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"),
                  QStringLiteral("GetSessionIdleTime"), c.screenSaver, QStringLiteral("u"));
        auto xServer = std::make_unique<FakeIdleTime>();
        // Ownership moves into the chain below. This pointer stays valid as long as `idle` lives
        // and is used to answer and to read the count.
        FakeIdleTime* x = xServer.get();
        std::vector<std::unique_ptr<IdleTime>> sources;
        // The order of these calls is the order in which the sources are asked.
        sources.push_back(MutterIdleTime(bus->Connection()));
        sources.push_back(ScreenSaverIdleTime(bus->Connection()));
        sources.push_back(std::move(xServer));
        FirstIdleTime idle(std::move(sources));
        EXPECT_EQ(AskNow(idle, x, c.xServer), c.expected);
        EXPECT_EQ(x->asked, c.xServerAsked);
    }
}

// Owns a connection. xcb_connect returns an object even when it fails, and that one has to be
// released too, so the destructor does not check for errors. A copy would disconnect twice, hence
// none is allowed.
struct XConnection {
    explicit XConnection(const QString& display)
        : connection(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {}
    ~XConnection() { xcb_disconnect(connection); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    xcb_connection_t* connection;
};

void MoveMouse(const XDisplay& display, int x, int y) {
    QProcess xdotool;
    xdotool.setProcessEnvironment(display.Environment());
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(xdotool.waitForFinished(5000));
    ASSERT_EQ(xdotool.exitCode(), 0);
}

QString DisplayOf(const XDisplay& display) {
    return display.Environment().value(QStringLiteral("DISPLAY"));
}

TEST(IdleTimeTest, TheXServerCountsFromTheLastInput) {
    const XDisplay display;
    ASSERT_TRUE(display.Started()) << display.Error().toStdString();
    const XConnection x(DisplayOf(display));
    ASSERT_EQ(xcb_connection_has_error(x.connection), 0);
    // Uses the connection without owning it. `x` is declared first and so is closed after `idle`
    // is gone.
    const std::unique_ptr<IdleTime> idle = XServerIdleTime(x.connection);
    const std::optional<qint64> first = AskNow(*idle);
    ASSERT_TRUE(first.has_value());
    // With no input in between, the idle time grows by about these 300 ms.
    QTest::qWait(300);
    const std::optional<qint64> untouched = AskNow(*idle);
    ASSERT_TRUE(untouched.has_value());
    EXPECT_GT(*untouched, *first);
    // Two different points, so that at least one call really moves the pointer, even if it already
    // stood on the first.
    MoveMouse(display, 200, 300);
    MoveMouse(display, 210, 310);
    const std::optional<qint64> moved = AskNow(*idle);
    ASSERT_TRUE(moved.has_value());
    EXPECT_LT(*moved, *untouched);
}

// Without the extension, or without a server, the X server cannot tell, and the program's own
// connection stays as it was.
TEST(IdleTimeTest, AnXServerThatCannotTellAnswersNone) {
    const XDisplay withoutExtension(
        {QStringLiteral("-extension"), QStringLiteral("MIT-SCREEN-SAVER")});
    ASSERT_TRUE(withoutExtension.Started()) << withoutExtension.Error().toStdString();
    const XConnection bare(DisplayOf(withoutExtension));
    ASSERT_EQ(xcb_connection_has_error(bare.connection), 0);
    const XConnection gone(QStringLiteral(":31999"));
    ASSERT_NE(xcb_connection_has_error(gone.connection), 0);
    // The list type is written out because it cannot be deduced from pointers mixed with nullptr.
    for (xcb_connection_t* connection :
         std::initializer_list<xcb_connection_t*>{bare.connection, gone.connection, nullptr}) {
        const std::unique_ptr<IdleTime> idle = XServerIdleTime(connection);
        EXPECT_EQ(AskNow(*idle), std::nullopt);
        // Asked again, it still cannot tell.
        EXPECT_EQ(AskNow(*idle), std::nullopt);
    }
    // xcb shuts down a connection on which a request of a missing extension is sent, so the source
    // has to find out that it is missing before it asks.
    EXPECT_EQ(xcb_connection_has_error(bare.connection), 0);
}

}  // namespace
