// A window on a real X server with a window manager: what the server says of its visibility
// holds its drawing while nobody can see it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "platform/WindowSight.h"
#include "support/PaintCounter.h"

namespace {

class WindowSightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "runs on an X server of its own (tests/desktop/run-on-desktop)";
        window.setGeometry(100, 100, 300, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([this] { return sight.Seen(); }, 5000));
    }

    // A window over the whole screen or a corner of ours, above every other. The server tells
    // of what it covers before the cover is exposed, on the same connection.
    void Cover(const QRect& place) {
        cover.setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        cover.setGeometry(place);
        cover.show();
        cover.raise();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&cover));
    }

    void Minimise() {
        window.showMinimized();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window.windowHandle()->isExposed(); }, 5000));
    }

    // Whether the window draws what it is asked to draw; a second tells it does not.
    bool Draws() {
        const int before = counter.paints;
        window.update();
        return QTest::qWaitFor([&] { return counter.paints > before; }, 1000);
    }

    QWidget window;
    WindowSight sight{window};
    PaintCounter counter{window};
    QWidget cover;
};

TEST_F(WindowSightTest, NothingIsDrawnWhileNobodyCanSeeTheWindow) {
    QSignalSpy changes(&sight, &WindowSight::SeenChanged);
    const QRect screen = window.screen()->geometry();
    struct Step {
        const char* what;
        std::function<void()> take;
        bool seen;
        bool drawnWhole;  // what it held while covered is stale
    };
    const Step steps[] = {
        {"covered whole", [&] { Cover(screen); }, false, false},
        {"uncovered", [this] { cover.hide(); }, true, true},
        {"covered in part",
         [this] {
             Cover({0, 0, 200, 200});
         },
         true, false},
        {"uncovered again", [this] { cover.hide(); }, true, false},
        {"minimised", [this] { Minimise(); }, false, false},
        {"restored", [this] { window.showNormal(); }, true, false},
        {"covered before it is hidden", [&] { Cover(screen); }, false, false},
        {"hidden", [this] { window.hide(); }, false, false},
        {"uncovered while hidden", [this] { cover.hide(); }, false, false},
        {"shown", [this] { window.show(); }, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        counter.drawnSince = QRegion();
        step.take();
        EXPECT_TRUE(QTest::qWaitFor([&] { return sight.Seen() == step.seen; }, 5000));
        ASSERT_FALSE(changes.isEmpty());
        EXPECT_EQ(changes.last().at(0).toBool(), sight.Seen());
        if (step.drawnWhole) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return counter.drawnSince == QRegion(window.rect()); }, 5000))
                << "seen again, it is drawn whole";
        }
        if (window.isVisible()) {
            EXPECT_EQ(Draws(), step.seen);
        }
    }
}

}  // namespace
