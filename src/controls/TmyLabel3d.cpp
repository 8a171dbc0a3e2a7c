/*
 * Paints a caption as up to three shifted copies of one text and follows the pointer by holding
 * the mouse capture. The setters store a value and ask for a repaint; paintEvent then fills the
 * background unless the label is transparent and hands the text flags to DrawText3D. The mouse
 * handlers share the capture: a move takes it, and a move outside, a button release or hiding the
 * label gives it back.
 */
#include "controls/TmyLabel3d.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Stores the value only when it differs and tells whether it did, so a setter can skip the repaint
// for a repeated value.
template <typename T>
bool Assign(T& field, const T& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

}  // namespace

TmyLabel3d::TmyLabel3d(QWidget* parent) : QLabel(parent) {
    // Moves without a pressed button must reach the label for the leaving detection.
    setMouseTracking(true);
}

void TmyLabel3d::SetAStyle3D(T3DEffect style) {
    if (Assign(style_, style)) {
        update();
    }
}

void TmyLabel3d::SetAShadeRightBottom(const QColor& color) {
    if (Assign(shadeRightBottom_, color)) {
        update();
    }
}

void TmyLabel3d::SetAShadeLeftTop(const QColor& color) {
    // The lock is tested first, so a colour set while it is on is dropped, not kept for the
    // unlocking.
    if (!shadeLTSet_ && Assign(shadeLeftTop_, color)) {
        update();
    }
}

void TmyLabel3d::SetAHShadeOffSet(int offset) {
    if (Assign(hShadeOffset_, offset)) {
        update();
    }
}

void TmyLabel3d::SetAVShadeOffSet(int offset) {
    if (Assign(vShadeOffset_, offset)) {
        update();
    }
}

void TmyLabel3d::SetAShadeLTSet(bool on) {
    // The colour is put aside only when the lock goes from off to on; a second On would otherwise
    // save the white over it.
    if (Assign(shadeLTSet_, on)) {
        if (on) {
            savedShadeLeftTop_ = shadeLeftTop_;
            shadeLeftTop_ = QColor(255, 255, 255);
        } else {
            shadeLeftTop_ = savedShadeLeftTop_;
        }
    }
    update();
}

void TmyLabel3d::SetTransparent(bool on) {
    if (Assign(transparent_, on)) {
        update();
    }
}

void TmyLabel3d::SetShowAccelChar(bool on) {
    if (Assign(showAccelChar_, on)) {
        update();
    }
}

QColor TmyLabel3d::GrayTextColor() {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

int TmyLabel3d::TextFlags() const {
    int flags = Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
    // The label's vertical alignment is masked out, and justified text falls through to the left
    // case.
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight) {
        flags |= Qt::AlignRight;
    } else if (horizontal & Qt::AlignHCenter) {
        flags |= Qt::AlignHCenter;
    } else {
        flags |= Qt::AlignLeft;
    }
    return flags;
}

void TmyLabel3d::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!transparent_) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
    }
    DrawText3D(painter, rect(), TextFlags());
}

void TmyLabel3d::DrawText3D(QPainter& painter, const QRect& rect, int flags) {
    if (showAccelChar_) {
        flags |= Qt::TextShowMnemonic;
    }
    painter.setFont(font());
    const QString caption = text();
    // Each copy gets the whole rectangle, moved but not resized, so the lines of all copies wrap
    // at the same words.
    const auto drawCopy = [&](int dx, int dy, const QColor& color) {
        painter.setPen(color);
        painter.drawText(rect.translated(dx, dy), flags, caption);
    };
    switch (style_) {
        case T3DEffect::Normal3d:
            break;
        case T3DEffect::Resit3d:
            // With the default colours, white lies below right and grey above left, which makes
            // the text look sunken; Raised3d swaps the two.
            drawCopy(1, 1, shadeLeftTop_);
            drawCopy(-1, -1, shadeRightBottom_);
            break;
        case T3DEffect::Raised3d:
            drawCopy(1, 1, shadeRightBottom_);
            drawCopy(-1, -1, shadeLeftTop_);
            break;
        case T3DEffect::Shadowed3d:
            // The default offsets 5 and -5 put the shadow five pixels to the right and five up.
            drawCopy(hShadeOffset_, vShadeOffset_, shadeRightBottom_);
            break;
    }
    // Drawn last to cover the shades. The Active group keeps the text's colour the same when the
    // window loses the focus.
    drawCopy(
        0, 0,
        isEnabled() ? palette().color(QPalette::Active, QPalette::WindowText) : GrayTextColor());
}

void TmyLabel3d::mouseMoveEvent(QMouseEvent* event) {
    if (mouseGrabber() != this) {
        grabMouse();
    }
    // Qt lets only visible widgets grab the mouse, so the capture is tested again before it is
    // given back.
    if (mouseGrabber() == this) {
        const QPoint p = event->position().toPoint();
        // The column x = width and the row y = height still count as inside.
        if (p.x() < 0 || p.y() < 0 || p.x() > width() || p.y() > height()) {
            releaseMouse();
            DoMouseOut();
        }
    }
    QLabel::mouseMoveEvent(event);
}

void TmyLabel3d::mousePressEvent(QMouseEvent* event) {
    // Every press overwrites the flag, so a right press while the left button is held cancels the
    // click.
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TmyLabel3d::mouseReleaseEvent(QMouseEvent* event) {
    // Stricter than the test for leaving: in a label 100 wide, a release at x = 100 is no click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    // Like a button's release, it gives the capture back, so that a window the click opens gets
    // its mouse moves; the next move over the label takes the capture again.
    if (mouseGrabber() == this) {
        releaseMouse();
    }
    QLabel::mouseReleaseEvent(event);
    if (click && OnClick) {
        OnClick(this);
    }
}

void TmyLabel3d::hideEvent(QHideEvent* event) {
    // A hidden label that kept the capture would go on taking the mouse events meant for other
    // widgets.
    if (mouseGrabber() == this) {
        releaseMouse();
    }
    QLabel::hideEvent(event);
}

void TmyLabel3d::DoMouseOut() {
    if (OnMouseOut) {
        OnMouseOut(this);
    }
}
