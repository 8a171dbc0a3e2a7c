#include "controls/TSmoothBar.h"

#include <QPainter>

void TSmoothBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const qint64 span = qint64(maximum()) - minimum();
    if (span > 0 && value() > minimum()) {
        const auto filled = static_cast<int>((qint64(value()) - minimum()) * (width() - 2) / span);
        painter.fillRect(QRect(1, 1, filled, height() - 2), palette().color(QPalette::Highlight));
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
}
