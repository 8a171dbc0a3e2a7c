/*
 * Compares a label's drawing, pixel by pixel, with pictures built here, and plays mouse moves and
 * presses to check its capture and callbacks. A shade test prepares a label with a fixed font,
 * collects the pixels of its plain text, changes the style and compares the rendering with shifted
 * copies of those pixels. Collecting them puts the label back to the plain style, so it has to
 * come before the style under test is set. The mouse tests share a fixture with a shown window,
 * the label inside it and a count of the reported exits.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <vector>

#include "controls/TmyLabel3d.h"

namespace {

using Style = TmyLabel3d::T3DEffect;

// Blue differs from the four colours below, so a pixel that is still blue after a rendering was
// not painted by the label.
const QColor kBackground(0, 0, 255);
const QColor kText(0, 0, 0);
const QColor kGrey(128, 128, 128);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);

// A label whose text has hard edges, so every drawn pixel has exactly its pen colour.
void Prepare(TmyLabel3d& label, const QString& caption, QSize size = {90, 48}) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels, not points, keeps the glyphs the same size whatever the screen's
    // resolution.
    font.setPixelSize(22);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, kText);
    label.setPalette(palette);
    label.setText(caption);
    label.resize(size);
}

// Leaving out DrawWindowBackground keeps Qt from filling the widget's background first, so the
// blue shows through wherever the label itself paints nothing.
QImage Render(TmyLabel3d& label) {
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(kBackground);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The pixels a plain label paints.
std::vector<QPoint> TextPixels(TmyLabel3d& label) {
    // The style stays changed after the call. A caller that wants another style has to set it
    // afterwards.
    label.SetAStyle3D(Style::Normal3d);
    const QImage image = Render(label);
    std::vector<QPoint> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != kBackground) {
                EXPECT_EQ(image.pixelColor(x, y), kText) << "smoothed text at " << x << "," << y;
                pixels.push_back({x, y});
            }
        }
    }
    return pixels;
}

// One shifted drawing of the text: positive dx moves it right, positive dy down, in pixels.
struct Copy {
    int dx;
    int dy;
    QColor color;
};

// The picture expected from drawing the given copies of the text in order; copies are cut at
// the label's edges.
QImage Compose(QSize size, const std::vector<QPoint>& text, const std::vector<Copy>& copies) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kBackground);
    for (const Copy& copy : copies) {
        for (const QPoint& p : text) {
            // A later copy overwrites an earlier one where they overlap, so the text, listed last,
            // stays whole. With the copy (-1, -1), a text pixel at (0, 10) lands on (-1, 9),
            // outside the image, and is skipped.
            const QPoint q = p + QPoint(copy.dx, copy.dy);
            if (image.rect().contains(q)) {
                image.setPixelColor(q, copy.color);
            }
        }
    }
    return image;
}

// The loops run over the size of `a`, so `b` must be at least as large. Zero means the pictures
// are equal.
int Differences(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return count;
}

TEST(Label3d, EachStyleDrawsItsShadeCopiesUnderTheText) {
    const QColor gray = TmyLabel3d::GrayTextColor();
    // If the two were equal, the disabled case could not tell greyed text from normal text.
    ASSERT_NE(gray, kText);
    struct Case {
        const char* name;
        std::function<void(TmyLabel3d&)> setUp;
        std::vector<Copy> copies;
    };
    // The copies stand in painting order. Raised text has grey one pixel down and right and white
    // one pixel up and left; cut in swaps the two colours. The shadow lies at (5, -5) until the
    // offsets are set, and a positive vertical offset moves it down.
    const Case cases[] = {
        {"new label", [](TmyLabel3d&) {}, {{0, 0, kText}}},
        {"raised",
         [](TmyLabel3d& l) { l.SetAStyle3D(Style::Raised3d); },
         {{1, 1, kGrey}, {-1, -1, kWhite}, {0, 0, kText}}},
        {"cut in",
         [](TmyLabel3d& l) { l.SetAStyle3D(Style::Resit3d); },
         {{1, 1, kWhite}, {-1, -1, kGrey}, {0, 0, kText}}},
        {"shadow up and right",
         [](TmyLabel3d& l) { l.SetAStyle3D(Style::Shadowed3d); },
         {{5, -5, kGrey}, {0, 0, kText}}},
        {"shadow 2 and 2",
         [](TmyLabel3d& l) {
             l.SetAStyle3D(Style::Shadowed3d);
             l.SetAHShadeOffSet(2);
             l.SetAVShadeOffSet(2);
         },
         {{2, 2, kGrey}, {0, 0, kText}}},
        {"raised in yellow light",
         [](TmyLabel3d& l) {
             l.SetAStyle3D(Style::Raised3d);
             l.SetAShadeLeftTop(kYellow);
         },
         {{1, 1, kGrey}, {-1, -1, kYellow}, {0, 0, kText}}},
        {"light locked to white",
         [](TmyLabel3d& l) {
             l.SetAStyle3D(Style::Raised3d);
             l.SetAShadeLeftTop(kYellow);
             l.SetAShadeLTSet(true);
         },
         {{1, 1, kGrey}, {-1, -1, kWhite}, {0, 0, kText}}},
        {"disabled keeps the shades",
         [](TmyLabel3d& l) {
             l.SetAStyle3D(Style::Raised3d);
             l.SetAShadeRightBottom(kYellow);
             l.setEnabled(false);
         },
         {{1, 1, kYellow}, {-1, -1, kWhite}, {0, 0, gray}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TmyLabel3d label;
        Prepare(label, QStringLiteral("Hi"));
        // Taken before setUp, while the text is still enabled and black; afterwards this call
        // would undo the style that setUp chose.
        const std::vector<QPoint> text = TextPixels(label);
        // Without this, a caption that draws nothing would give an empty picture on both sides and
        // pass.
        ASSERT_GT(text.size(), 50u);
        c.setUp(label);
        EXPECT_EQ(Differences(Render(label), Compose(label.size(), text, c.copies)), 0);
    }
}

TEST(Label3d, OpaqueLabelFillsItsColourFirst) {
    TmyLabel3d label;
    Prepare(label, QStringLiteral("Hi"));
    // Read while the label still lets the blue through. Once it is opaque, its yellow fill would
    // count as text too.
    const std::vector<QPoint> text = TextPixels(label);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, kYellow);
    label.setPalette(palette);
    label.SetTransparent(false);
    QImage expected = Compose(label.size(), text, {{0, 0, kText}});
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // Compose paints only black here, so the pixels left blue are those the fill must
            // cover.
            if (expected.pixelColor(x, y) == kBackground) {
                expected.setPixelColor(x, y, kYellow);
            }
        }
    }
    EXPECT_EQ(Differences(Render(label), expected), 0);
}

// The light shade stays white while locked and comes back as it was before the lock.
TEST(Label3d, LockedLightShadeIgnoresWritesAndIsRestored) {
    TmyLabel3d label;
    EXPECT_EQ(label.AShadeLeftTop(), kWhite);
    EXPECT_FALSE(label.AShadeLTSet());
    label.SetAShadeLeftTop(kYellow);
    label.SetAShadeLTSet(true);
    EXPECT_EQ(label.AShadeLeftTop(), kWhite);
    // Had this grey replaced the saved yellow, unlocking below would give grey back.
    label.SetAShadeLeftTop(kGrey);
    EXPECT_EQ(label.AShadeLeftTop(), kWhite);
    label.SetAShadeLTSet(true);  // no change: the saved shade must survive
    label.SetAShadeLTSet(false);
    EXPECT_EQ(label.AShadeLeftTop(), kYellow);
    label.SetAShadeLeftTop(kGrey);
    EXPECT_EQ(label.AShadeLeftTop(), kGrey);
}

TEST(Label3d, TextWrapsFromTheTopAndKeepsItsAlignment) {
    const auto bounds = [](const std::vector<QPoint>& pixels) {
        // A default QRect is null, and uniting it with another gives the other, so the first pixel
        // sets the box. Without pixels, right() stays -1 and the check of the right edge fails.
        QRect r;
        for (const QPoint& p : pixels) {
            r |= QRect(p, QSize(1, 1));
        }
        return r;
    };
    TmyLabel3d label;
    Prepare(label, QStringLiteral("Hi"), {120, 100});
    label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QRect one = bounds(TextPixels(label));
    // Centred in a height of 100, a line of 22 pixel text would start well below row 12.
    EXPECT_LT(one.top(), 12);  // at the top, whatever the vertical alignment says
    EXPECT_GT(one.right(), 110);
    label.setWordWrap(false);
    label.setText(QStringLiteral("Hi Hi Hi"));
    label.resize(60, 100);
    const QRect three = bounds(TextPixels(label));
    // One line would be about as high as `one`. More than twice that height takes at least a
    // second line.
    EXPECT_GT(three.height(), 2 * one.height());  // wrapped although word wrap is off
    EXPECT_LE(three.width(), label.width());
}

TEST(Label3d, AmpersandMarksTheAcceleratorOnlyWhenAsked) {
    const auto draw = [](const QString& caption, bool accel) {
        TmyLabel3d label;
        Prepare(label, caption, {120, 48});
        label.SetShowAccelChar(accel);
        return Render(label);
    };
    // With accelerators off the ampersand is drawn as it stands. With them on, a doubled one gives
    // the same picture, while a single one is taken as a mark and the picture differs.
    const QImage literal = draw(QStringLiteral("A&B"), false);
    EXPECT_EQ(Differences(draw(QStringLiteral("A&&B"), true), literal), 0);
    EXPECT_GT(Differences(draw(QStringLiteral("A&B"), true), literal), 0);
}

class Label3dMouse : public ::testing::Test {
  protected:
    void SetUp() override {
        window_.resize(200, 100);
        // The window is the parent and deletes the label.
        label_ = new TmyLabel3d(&window_);
        label_->setGeometry(50, 30, 60, 20);
        label_->OnMouseOut = [this](TmyLabel3d* sender) {
            EXPECT_EQ(sender, label_);
            ++outs_;
        };
        window_.show();
        // Qt lets only a visible widget grab the mouse, so the tests wait until the window is on
        // the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    QWidget window_;
    TmyLabel3d* label_ = nullptr;
    int outs_ = 0;
};

TEST_F(Label3dMouse, LeavingIsReportedOnceByTheCaptureRule) {
    struct Case {
        const char* name;
        std::vector<QPoint> path;  // window coordinates
        int outs;
    };
    // The label covers x from 50 to 109 and y from 30 to 49, but the capture rule also counts its
    // width and height as inside. Window point (110, 50) is (60, 20) in the label and still
    // inside, while (111, 40) is (61, 10) and outside.
    const Case cases[] = {
        {"never entered", {{10, 10}, {49, 40}, {120, 40}, {80, 29}}, 0},
        {"in and out", {{60, 40}, {150, 80}, {160, 85}, {10, 10}}, 1},
        {"right and bottom edges are inside", {{60, 40}, {110, 50}, {110, 30}, {50, 50}}, 0},
        {"past the right edge", {{60, 40}, {111, 40}}, 1},
        {"past the bottom edge", {{60, 40}, {70, 51}}, 1},
        {"past the left edge", {{60, 40}, {49, 40}}, 1},
        {"twice in and out", {{60, 40}, {10, 10}, {70, 45}, {180, 90}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outs_ = 0;
        // Starts outside the label. The count is already reset, so an exit reported by this move
        // would be charged to this case.
        QTest::mouseMove(&window_, {5, 95});
        for (const QPoint& p : c.path) {
            QTest::mouseMove(&window_, p);
        }
        EXPECT_EQ(outs_, c.outs);
        // A path may end inside, as the one along the edges does at (50, 50). If the capture were
        // kept, the next case's first move would report an exit and its count would be 2 instead
        // of 1.
        if (label_->mouseGrabber() == label_) {
            label_->releaseMouse();
        }
    }
}

TEST_F(Label3dMouse, LeftPressAndReleaseInsideIsAClick) {
    int clicks = 0;
    label_->OnClick = [&](TmyLabel3d*) {
        // The capture has to be given up before the callback runs, so that a handler can open
        // another window or take the mouse itself.
        EXPECT_NE(label_->mouseGrabber(), label_);
        ++clicks;
    };
    QTest::mouseMove(&window_, {60, 40});
    // The check inside OnClick means something only if the label holds the mouse before the first
    // press.
    ASSERT_EQ(label_->mouseGrabber(), label_);
    QTest::mouseClick(label_, Qt::LeftButton, {}, {10, 10});
    QTest::mouseClick(label_, Qt::RightButton, {}, {10, 10});
    QTest::mousePress(label_, Qt::LeftButton, {}, {10, 10});
    // The label is 60 wide, so x = 100 is outside and this release makes no click. The right
    // button makes none either, which leaves one.
    QTest::mouseRelease(label_, Qt::LeftButton, {}, {100, 10});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
