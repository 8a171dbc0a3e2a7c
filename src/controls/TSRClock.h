#pragma once

#include <array>

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStaticText>
#include <QWidget>

class Clock;

// The program's clock control. The analogue kind shows the current time of day with a second
// hand, renewed by Renew(); the digital kind shows the time of day of its Value in
// eight equal cells, "hh:mm:ss", and never changes its value by itself.
class TSRClock : public QWidget {
    Q_OBJECT

  public:
    enum class Kind { Analog, Digital };

    TSRClock(Kind kind, const Clock& clock, QWidget* parent = nullptr);

    double Value() const { return value_; }
    void SetValue(double value);

    const QColor& DigitColor() const { return digitColor_; }
    void SetDigitColor(const QColor& color);

    // The text the digital kind shows, "hh:mm:ss".
    QString Text() const;
    // The analogue kind, on the window's own tick: drawn again once the second has changed, and
    // only while it can be seen, so a clock nobody sees wakes nobody up.
    void Renew();

  Q_SIGNALS:
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseMove(int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void PaintDigital(QPainter& painter, const QRect& dirty);
    void PaintAnalog(QPainter& painter);
    // The place of one digit or colon, and the pixels it covers.
    QRectF CellBox(int index) const;
    QRect CellRect(int index) const;
    const QFont& DigitFont();
    // The dial without its hands over what lies beneath it, drawn once for the clock's place and
    // colours.
    const QPixmap& Face();
    void PaintBeneath(QPixmap& pixmap) const;
    const QPixmap& Dial(qint64 minute);
    void DrawHand(QPainter& painter, double angle, double length, double width,
                  const QColor& color) const;
    double Side() const;
    QRect SecondHandRect(qint64 second) const;

    Kind kind_;
    const Clock& clock_;
    double value_ = 0;
    QColor digitColor_;
    QFont digitFont_;
    // "0" to "9" and ":", laid out in the digit font.
    std::array<QStaticText, 11> glyphs_;
    // The second of the day the analogue hands show; -1 until they are drawn again.
    qint64 drawnSecond_ = -1;
    QPixmap face_;
    // Where the face was drawn for: what lies beneath the clock depends on its place.
    QRect facePlace_;
    QPixmap dial_;
    qint64 dialMinute_ = -1;
};
