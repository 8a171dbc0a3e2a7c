#include "controls/TSmoothBar.h"

#include <QPainter>

void TSmoothBar::SetValue(int value) {
    // With its updates disabled, the toolkit's setValue() cannot draw the bar at once; enabling
    // them again asks for a drawing with the rest of the window.
    setUpdatesEnabled(false);
    setValue(value);
    setUpdatesEnabled(true);
}

int TSmoothBar::FilledWidth() const {
    const qint64 span = qint64(maximum()) - minimum();
    if (span <= 0 || value() <= minimum()) {
        return 0;
    }
    return static_cast<int>((qint64(value()) - minimum()) * (width() - 2) / span);
}

void TSmoothBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const int filled = FilledWidth();
    if (filled > 0) {
        painter.fillRect(QRect(1, 1, filled, height() - 2), palette().color(QPalette::Highlight));
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
}
