#include "controls/TSmoothBar.h"

#include <QPainter>

void TSmoothBar::SetValue(int value) {
    const int filled = FilledWidth();
    // A widget whose updates are disabled is not drawn at once; the attribute is set directly,
    // as setUpdatesEnabled(true) would draw the whole bar again.
    const bool disabled = testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled);
    setValue(value);
    setAttribute(Qt::WA_UpdatesDisabled, disabled);
    if (FilledWidth() != filled) {
        update();
    }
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
