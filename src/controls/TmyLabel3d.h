#pragma once

#include <QColor>
#include <QLabel>
#include <functional>

class QPainter;

// A label that draws its caption with a relief or a drop shadow: shade copies of the text,
// shifted by a few pixels, go first and the text itself on top. The text always wraps at word
// boundaries and starts at the top. It also reports when the pointer leaves it (OnMouseOut): it
// takes the mouse capture at the first move over it and gives it back at the first move outside.
class TmyLabel3d : public QLabel {
    Q_OBJECT

  public:
    enum class T3DEffect : unsigned char { Normal3d, Resit3d, Raised3d, Shadowed3d };
    using Event = std::function<void(TmyLabel3d*)>;

    explicit TmyLabel3d(QWidget* parent = nullptr);

    // Writers repaint only on a change.
    T3DEffect AStyle3D() const { return style_; }
    void SetAStyle3D(T3DEffect style);
    const QColor& AShadeRightBottom() const { return shadeRightBottom_; }
    void SetAShadeRightBottom(const QColor& color);
    // Ignored while AShadeLTSet is on.
    const QColor& AShadeLeftTop() const { return shadeLeftTop_; }
    void SetAShadeLeftTop(const QColor& color);
    int AHShadeOffSet() const { return hShadeOffset_; }
    void SetAHShadeOffSet(int offset);
    int AVShadeOffSet() const { return vShadeOffset_; }
    void SetAVShadeOffSet(int offset);
    // On locks the light shade to white and puts the former one aside; off brings it back.
    bool AShadeLTSet() const { return shadeLTSet_; }
    void SetAShadeLTSet(bool on);

    // Off fills the label with its palette's window colour before drawing.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    // On: "&" marks the next character as the accelerator; off: "&" is drawn as it stands.
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool on);

    Event OnClick;
    Event OnMouseOut;

    // The colour the text takes while the label is disabled.
    static QColor GrayTextColor();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void DrawText3D(QPainter& painter, const QRect& rect, int flags);
    int TextFlags() const;
    void DoMouseOut();

    T3DEffect style_ = T3DEffect::Normal3d;
    QColor shadeRightBottom_{128, 128, 128};
    QColor shadeLeftTop_{255, 255, 255};
    QColor savedShadeLeftTop_{255, 255, 255};
    int hShadeOffset_ = 5;
    int vShadeOffset_ = -5;
    bool shadeLTSet_ = false;
    bool transparent_ = true;
    bool showAccelChar_ = true;
    bool pressed_ = false;
};
