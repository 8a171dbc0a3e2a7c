/*
 * Paints the program's icons and pictures in code, each on a fresh 32 by 32 transparent pixmap.
 * The public functions hand their strokes as a lambda to Draw, which prepares the canvas and the
 * painter and returns the result. PowerSign and Moon are shared shapes that scale with the box
 * they are given. Nothing is kept between calls, and as QPixmap needs it, the application object
 * must exist first.
 */
#include "app/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace Pictures {

namespace {

constexpr int kSize = 32;

QPixmap Draw(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(kSize, kSize);
    // A new pixmap holds undefined pixels; without this fill they would show around the strokes.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return pixmap;
}

void PowerSign(QPainter& p, const QColor& color, const QRectF& box) {
    // The stroke is an eighth of the box's width, so the sign keeps its proportions: 2.5 for a box
    // of 20, 1.5 for one of 12.
    p.setPen(QPen(color, box.width() / 8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(box, 120 * 16, -240 * 16);
    p.drawLine(QPointF(box.center().x(), box.top() - 1), box.center());
}

void Moon(QPainter& p, const QRectF& box) {
    QPainterPath moon;
    moon.addEllipse(box);
    QPainterPath bite;
    // The second ellipse is as large as the first but moved right and up, by 7 and 4 for a box of
    // 20; subtracting it leaves a crescent, thickest at the lower left.
    bite.addEllipse(box.translated(box.width() * 0.35, -box.height() * 0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 200, 40));
    p.drawPath(moon.subtracted(bite));
}

}  // namespace

QIcon AppIcon() {
    return QIcon(Draw([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 30, 80));
        p.drawRoundedRect(QRectF(0, 0, kSize, kSize), 6, 6);
        Moon(p, QRectF(4, 4, 18, 18));
        // The sign's box overlaps the moon's between 15 and 22, so it is painted last to lie on
        // top.
        PowerSign(p, QColor(230, 230, 240), QRectF(15, 15, 12, 12));
    }));
}

QIcon QuitIcon() {
    return QIcon(
        Draw([](QPainter& p) { PowerSign(p, QColor(190, 20, 20), QRectF(6, 7, 20, 20)); }));
}

QIcon ToTrayIcon() {
    return QIcon(Draw([](QPainter& p) {
        p.setPen(QPen(QColor(30, 30, 30), 3));
        p.drawLine(QPointF(6, 27), QPointF(26, 27));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 80, 170));
        p.drawPolygon(QPolygonF({QPointF(10, 12), QPointF(22, 12), QPointF(16, 22)}));
        // The shaft reaches down to 13, past the head's upper edge at 12, so no seam shows between
        // them.
        p.drawRect(QRectF(13, 4, 6, 9));
    }));
}

QIcon AuthorIcon() {
    return QIcon(Draw([](QPainter& p) {
        p.setPen(QPen(QColor(30, 80, 170), 3));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.drawLine(QPointF(16, 14), QPointF(16, 23));
        p.drawPoint(QPointF(16, 9));
    }));
}

QIcon PlaylistIcon() {
    return QIcon(Draw([](QPainter& p) {
        p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        for (int y : {8, 16, 24}) {
            p.drawPoint(QPointF(6, y));
            p.drawLine(QPointF(11, y), QPointF(27, y));
        }
    }));
}

QIcon OptionsIcon() {
    return QIcon(Draw([](QPainter& p) {
        const QColor color(30, 80, 170);
        p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        for (int y : {8, 16, 24}) {
            p.drawLine(QPointF(5, y), QPointF(27, y));
        }
        p.setPen(QPen(color, 2));
        p.setBrush(QColor(230, 235, 245));
        for (const QPointF knob : {QPointF(20, 8), QPointF(11, 16), QPointF(17, 24)}) {
            p.drawEllipse(knob, 4, 4);
        }
    }));
}

QIcon ActivateIcon() {
    return QIcon(Draw([](QPainter& p) {
        p.setPen(QPen(QColor(20, 140, 40), 3));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.drawLine(QPointF(16, 16), QPointF(16, 8));
        p.drawLine(QPointF(16, 16), QPointF(22, 19));
    }));
}

QIcon StopIcon() {
    return QIcon(Draw([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 20, 20));
        p.drawRoundedRect(QRectF(7, 7, 18, 18), 3, 3);
    }));
}

QIcon OpenIcon() {
    return QIcon(Draw([](QPainter& p) {
        p.setPen(QPen(QColor(120, 90, 10), 1.5));
        p.setBrush(QColor(240, 200, 80));
        p.drawPolygon(QPolygonF({QPointF(4, 9), QPointF(12, 9), QPointF(14, 12), QPointF(28, 12),
                                 QPointF(28, 26), QPointF(4, 26)}));
    }));
}

QPixmap Decoration(int index) {
    return Draw([index](QPainter& p) {
        switch (index) {
            case 0:
                PowerSign(p, QColor(60, 60, 60), QRectF(7, 8, 18, 18));
                break;
            case 1:
                p.setPen(QPen(QColor(30, 110, 60), 3, Qt::SolidLine, Qt::RoundCap));
                // Angles count in sixteenths of a degree, counter-clockwise from three o'clock:
                // 290 degrees from the top, 90, end at 380, that is 20.
                p.drawArc(QRectF(7, 7, 18, 18), 90 * 16, 290 * 16);
                p.drawLine(QPointF(16, 7), QPointF(20, 4));
                p.drawLine(QPointF(16, 7), QPointF(20, 10));
                break;
            // Any index but 0 and 1 ends here, so no picture comes back empty.
            default:
                Moon(p, QRectF(6, 6, 20, 20));
                break;
        }
    });
}

}  // namespace Pictures
