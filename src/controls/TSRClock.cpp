#include "controls/TSRClock.h"

#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QtMath>
#include <cmath>

#include "platform/Clock.h"
#include "scheduler/TimeValue.h"

namespace {
constexpr int kCells = 8;
const QColor kFace(0, 0, 0);
// What a digital clock can show, each laid out once.
const QLatin1StringView kGlyphs("0123456789:");
constexpr double kSecondHand = 0.85;

// The angle of a hand that goes round once in `period` seconds, from twelve o'clock.
double HandAngle(double seconds, double period) {
    const double turns = seconds / period;
    return 2 * M_PI * (turns - std::floor(turns));
}

QPointF HandTip(double angle, double length) {
    return {length * qSin(angle), -length * qCos(angle)};
}
}  // namespace

TSRClock::TSRClock(Kind kind, const Clock& clock, QWidget* parent)
    : QWidget(parent),
      kind_(kind),
      clock_(clock),
      value_(clock.Now()),
      digitColor_(palette().color(QPalette::Active, QPalette::Highlight)) {
    setMouseTracking(true);
    // Both kinds fill their whole rectangle (the dial over a copy of what lies beneath it), so
    // that nothing beneath is drawn again with each second.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSRClock::SetValue(double value) {
    if (kind_ == Kind::Analog) {
        value_ = value;
        update();
        return;
    }
    const QString shown = Text();
    value_ = value;
    // Set every second while the switch counts: only the digits that changed are drawn again.
    const QString text = Text();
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
    if (kind_ != Kind::Analog) {
        return;
    }
    if (!isVisible() || !updatesEnabled()) {
        drawnSecond_ = -1;  // seen again, it reads the clock when it is drawn
        return;
    }
    const qint64 second = TimeValue::ShownSecond(clock_.TimeOfDay());
    if (second == drawnSecond_) {
        return;
    }
    // Within a minute only the second hand moves: the places it leaves and takes are drawn again.
    if (drawnSecond_ >= 0 && second == drawnSecond_ + 1 && second % 60 != 0) {
        update(SecondHandRect(drawnSecond_) | SecondHandRect(second));
    } else {
        update();
    }
    drawnSecond_ = second;
}

void TSRClock::SetDigitColor(const QColor& color) {
    if (color == digitColor_) {
        return;
    }
    digitColor_ = color;
    update();
}

// Written without QString::arg: a counting clock asks for it twice a second.
QString TSRClock::Text() const {
    const long long second = TimeValue::ShownSecond(value_);
    const long long parts[] = {second / 3600, second / 60 % 60, second % 60};
    QString text(kCells, QLatin1Char(':'));
    for (qsizetype i = 0; i < 3; ++i) {
        text[3 * i] = QLatin1Char(static_cast<char>('0' + parts[i] / 10));
        text[3 * i + 1] = QLatin1Char(static_cast<char>('0' + parts[i] % 10));
    }
    return text;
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
    // The face keeps colours of the palette's group it was drawn in.
    const bool groupsDiffer = event->type() == QEvent::ActivationChange &&
                              !palette().isEqual(QPalette::Active, QPalette::Inactive);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::EnabledChange || groupsDiffer) {
        face_ = QPixmap();
        dial_ = QPixmap();
    }
    QWidget::changeEvent(event);
}

// An opaque widget that moves is copied to its new place, not drawn; the analogue face is drawn
// over what lay beneath its old place.
void TSRClock::moveEvent(QMoveEvent* event) {
    if (kind_ == Kind::Analog) {
        update();
    }
    QWidget::moveEvent(event);
}

void TSRClock::PaintDigital(QPainter& painter, const QRect& dirty) {
    painter.fillRect(dirty, kFace);
    painter.setFont(DigitFont());
    painter.setPen(isEnabled() ? digitColor_ : digitColor_.darker(160));
    const QString text = Text();
    for (int i = 0; i < kCells; ++i) {
        if (!CellRect(i).intersects(dirty)) {
            continue;
        }
        const qsizetype glyph = kGlyphs.indexOf(text[i]);
        if (glyph < 0) {
            continue;
        }
        const QStaticText& shape = glyphs_[static_cast<size_t>(glyph)];
        const QSizeF size = shape.size();
        painter.drawStaticText(CellBox(i).center() - QPointF(size.width(), size.height()) / 2,
                               shape);
    }
}

// The font of the digits for the clock's height, and each glyph laid out with it once.
const QFont& TSRClock::DigitFont() {
    const int pixels = qMax(8, height() * 3 / 4);
    if (digitFont_.pixelSize() == pixels) {
        return digitFont_;
    }
    digitFont_ = QFont(QStringLiteral("DejaVu Sans Mono"));
    digitFont_.setBold(true);
    digitFont_.setPixelSize(pixels);
    for (qsizetype i = 0; i < kGlyphs.size(); ++i) {
        QStaticText& shape = glyphs_[static_cast<size_t>(i)];
        shape.setText(QString(kGlyphs[i]));
        shape.setTextFormat(Qt::PlainText);
        shape.prepare(QTransform(), digitFont_);
    }
    return digitFont_;
}

const QPixmap& TSRClock::Face() {
    const qreal ratio = devicePixelRatioF();
    if (!face_.isNull() && face_.size() == size() * ratio && facePlace_ == geometry()) {
        return face_;
    }
    facePlace_ = geometry();
    dial_ = QPixmap();
    face_ = QPixmap(size() * ratio);
    face_.setDevicePixelRatio(ratio);
    PaintBeneath(face_);
    QPainter painter(&face_);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = Side();
    painter.translate(width() / 2.0, height() / 2.0);
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(QPointF(0, 0), side / 2, side / 2);
    for (int i = 0; i < 60; ++i) {
        const double inner = side / 2 * (i % 5 == 0 ? 0.82 : 0.9);
        const double angle = qDegreesToRadians(i * 6.0);
        painter.drawLine(HandTip(angle, inner), HandTip(angle, side / 2 * 0.97));
    }
    return face_;
}

// The parent's own painting where the clock lies (a group box's frame and fill), without its
// children; a clock without a parent stands on the window's colour.
void TSRClock::PaintBeneath(QPixmap& pixmap) const {
    pixmap.fill(palette().color(QPalette::Window));
    if (QWidget* parent = parentWidget()) {
        parent->render(&pixmap, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
}

// The face with the hour and minute hands of a minute of the day: drawn once a minute.
const QPixmap& TSRClock::Dial(qint64 minute) {
    const QPixmap& face = Face();
    if (!dial_.isNull() && dialMinute_ == minute) {
        return dial_;
    }
    dialMinute_ = minute;
    dial_ = face.copy();
    QPainter painter(&dial_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const double seconds = static_cast<double>(minute) * 60;
    DrawHand(painter, HandAngle(seconds, 43200), 0.5, 3, palette().color(QPalette::WindowText));
    DrawHand(painter, HandAngle(seconds, 3600), 0.75, 2, palette().color(QPalette::WindowText));
    return dial_;
}

void TSRClock::DrawHand(QPainter& painter, double angle, double length, double width,
                        const QColor& color) const {
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, 0), HandTip(angle, Side() / 2 * length));
}

double TSRClock::Side() const {
    return qMin(width(), height()) - 2;
}

// The pixels the second hand covers at a second of the day, with room for its smoothed edges.
QRect TSRClock::SecondHandRect(qint64 second) const {
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QPointF tip =
        centre + HandTip(HandAngle(static_cast<double>(second), 60), Side() / 2 * kSecondHand);
    return QRectF(centre, tip).normalized().toAlignedRect().adjusted(-2, -2, 2, 2);
}

void TSRClock::PaintAnalog(QPainter& painter) {
    if (drawnSecond_ < 0) {
        drawnSecond_ = TimeValue::ShownSecond(clock_.TimeOfDay());
    }
    // Whole: the paint event clips it to the places drawn again, at any scale of the screen.
    painter.drawPixmap(0, 0, Dial(drawnSecond_ / 60));
    painter.translate(width() / 2.0, height() / 2.0);
    DrawHand(painter, HandAngle(static_cast<double>(drawnSecond_), 60), kSecondHand, 1,
             QColor(200, 0, 0));
}

void TSRClock::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseDown(event->button(), p.x(), p.y());
}

void TSRClock::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseMove(p.x(), p.y());
}
