// A window on a real X server with a window manager: what the server says of its visibility
// holds its drawing while nobody can see it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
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

    // A window of another kind over the whole screen or a corner of ours, above every other.
    void Cover(const QRect& place) {
        cover.setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        cover.setGeometry(place);
        cover.show();
        cover.raise();
    }

    // Whether the window draws what it is asked to draw.
    bool Draws() {
        QTest::qWait(150);
        const int before = counter.paints;
        window.update();
        QTest::qWait(150);
        return counter.paints > before;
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
    };
    const Step steps[] = {
        {"covered whole", [&] { Cover(screen); }, false},
        {"uncovered", [this] { cover.hide(); }, true},
        {"covered in part",
         [this] {
             Cover({0, 0, 200, 200});
         },
         true},
        {"uncovered again", [this] { cover.hide(); }, true},
        {"minimised", [this] { window.showMinimized(); }, false},
        {"restored", [this] { window.showNormal(); }, true},
        {"covered before it is hidden", [&] { Cover(screen); }, false},
        {"hidden", [this] { window.hide(); }, false},
        {"uncovered while hidden", [this] { cover.hide(); }, false},
        {"shown", [this] { window.show(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int drawnBefore = counter.paints;
        step.take();
        EXPECT_TRUE(QTest::qWaitFor([&] { return sight.Seen() == step.seen; }, 5000));
        QTest::qWait(300);  // the window manager and the server have their say
        EXPECT_EQ(sight.Seen(), step.seen);
        ASSERT_FALSE(changes.isEmpty());
        EXPECT_EQ(changes.last().at(0).toBool(), sight.Seen());
        if (step.seen && counter.paints > drawnBefore) {
            EXPECT_EQ(AreaOf(counter.drawn), AreaOf(QRegion(window.rect())))
                << "seen again, it is drawn whole";
        }
        if (window.isVisible()) {
            EXPECT_EQ(Draws(), step.seen);
        }
    }
}

}  // namespace
