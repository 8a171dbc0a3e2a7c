#pragma once

#include <QColor>
#include <QPixmap>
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
    // only while shown, so a clock nobody sees wakes nobody up.
    void Renew();

  Q_SIGNALS:
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseMove(int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void PaintDigital(QPainter& painter, const QRect& dirty);
    void PaintAnalog(QPainter& painter);
    // The place of one digit or colon, and the pixels it covers.
    QRectF CellBox(int index) const;
    QRect CellRect(int index) const;
    // The dial without its hands, drawn once for the clock's size and colours.
    const QPixmap& Face();

    Kind kind_;
    const Clock& clock_;
    double value_ = 0;
    QColor digitColor_;
    // The second the analogue hands show.
    qint64 drawnSecond_ = -1;
    QPixmap face_;
};
