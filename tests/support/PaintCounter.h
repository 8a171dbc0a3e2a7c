#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

// Counts the paint events of a widget, and keeps what they drew.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            drawn = static_cast<QPaintEvent*>(event)->region();
            drawnSince += drawn;
        }
        return false;
    }
    int paints = 0;
    QRegion drawn;
    // All it drew since the test last emptied it.
    QRegion drawnSince;
};

// The area of a region, in pixels.
inline int AreaOf(const QRegion& region) {
    int area = 0;
    for (const QRect& rect : region) {
        area += rect.width() * rect.height();
    }
    return area;
}
