#include "controls/TSRClock.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <cmath>

#include "platform/Clock.h"
#include "scheduler/TimeValue.h"

namespace {
constexpr int kCells = 8;
const QColor kFace(0, 0, 0);
}  // namespace

TSRClock::TSRClock(Kind kind, const Clock& clock, QWidget* parent)
    : QWidget(parent),
      kind_(kind),
      clock_(clock),
      value_(clock.Now()),
      digitColor_(palette().color(QPalette::Active, QPalette::Highlight)) {
    setMouseTracking(true);
    // The digits fill their whole face: nothing beneath is drawn again with each second.
    setAttribute(Qt::WA_OpaquePaintEvent, kind_ == Kind::Digital);
}

void TSRClock::SetValue(double value) {
    const QString shown = Text();
    value_ = value;
    if (kind_ == Kind::Analog) {
        update();
        return;
    }
    // Set every second while the switch counts: only the digits that changed are drawn again.
    const QString text = Text();
    if (text.size() != kCells || shown.size() != kCells) {
        update();
        return;
    }
    for (int i = 0; i < kCells; ++i) {
        if (text[i] != shown[i]) {
            update(CellRect(i));
        }
    }
}

QRectF TSRClock::CellBox(int index) const {
    const double cell = width() / double(kCells);
    return {index * cell, 0, cell, static_cast<double>(height())};
}

QRect TSRClock::CellRect(int index) const {
    return CellBox(index).toAlignedRect();
}

void TSRClock::Renew() {
    if (kind_ != Kind::Analog || !isVisible()) {
        return;
    }
    const auto second = static_cast<qint64>(std::floor(clock_.Now() * 86400.0));
    if (second != drawnSecond_) {
        drawnSecond_ = second;
        update();
    }
}

void TSRClock::SetDigitColor(const QColor& color) {
    if (color == digitColor_) {
        return;
    }
    digitColor_ = color;
    update();
}

QString TSRClock::Text() const {
    const TimeValue::Hms t = TimeValue::Split(value_);
    return QStringLiteral("%1:%2:%3")
        .arg(t.hours, 2, 10, QLatin1Char('0'))
        .arg(t.minutes, 2, 10, QLatin1Char('0'))
        .arg(t.seconds, 2, 10, QLatin1Char('0'));
}

void TSRClock::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (kind_ == Kind::Digital) {
        PaintDigital(painter, event->rect());
    } else {
        PaintAnalog(painter);
    }
}

void TSRClock::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        face_ = QPixmap();
    }
    QWidget::changeEvent(event);
}

void TSRClock::PaintDigital(QPainter& painter, const QRect& dirty) {
    painter.fillRect(dirty, kFace);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setBold(true);
    font.setPixelSize(qMax(8, height() * 3 / 4));
    painter.setFont(font);
    painter.setPen(isEnabled() ? digitColor_ : digitColor_.darker(160));
    const QString text = Text();
    for (int i = 0; i < kCells; ++i) {
        if (CellRect(i).intersects(dirty)) {
            painter.drawText(CellBox(i), Qt::AlignCenter, QString(text[i]));
        }
    }
}

const QPixmap& TSRClock::Face() {
    const qreal ratio = devicePixelRatioF();
    if (!face_.isNull() && face_.size() == size() * ratio) {
        return face_;
    }
    face_ = QPixmap(size() * ratio);
    face_.setDevicePixelRatio(ratio);
    face_.fill(Qt::transparent);
    QPainter painter(&face_);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = qMin(width(), height()) - 2;
    painter.translate(width() / 2.0, height() / 2.0);
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(QPointF(0, 0), side / 2, side / 2);
    for (int i = 0; i < 60; ++i) {
        const double inner = side / 2 * (i % 5 == 0 ? 0.82 : 0.9);
        const double angle = qDegreesToRadians(i * 6.0);
        painter.drawLine(QPointF(inner * qSin(angle), -inner * qCos(angle)),
                         QPointF(side / 2 * 0.97 * qSin(angle), -side / 2 * 0.97 * qCos(angle)));
    }
    return face_;
}

void TSRClock::PaintAnalog(QPainter& painter) {
    painter.drawPixmap(0, 0, Face());
    const double side = qMin(width(), height()) - 2;
    painter.translate(width() / 2.0, height() / 2.0);
    const double seconds = clock_.TimeOfDay() * 86400;
    struct Hand {
        double turns;
        double length;
        double width;
        QColor color;
    };
    const Hand hands[] = {
        {seconds / 43200, 0.5, 3, palette().color(QPalette::WindowText)},
        {seconds / 3600, 0.75, 2, palette().color(QPalette::WindowText)},
        {std::floor(seconds) / 60, 0.85, 1, QColor(200, 0, 0)},
    };
    for (const Hand& hand : hands) {
        const double angle = 2 * M_PI * (hand.turns - std::floor(hand.turns));
        painter.setPen(QPen(hand.color, hand.width, Qt::SolidLine, Qt::RoundCap));
        const double r = side / 2 * hand.length;
        painter.drawLine(QPointF(0, 0), QPointF(r * qSin(angle), -r * qCos(angle)));
    }
}

void TSRClock::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseDown(event->button(), p.x(), p.y());
}

void TSRClock::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseMove(p.x(), p.y());
}
