/*
 * Makes the windows' controls at fixed places without layouts; a non-null parent owns each one and
 * deletes it, so callers need not.
 */
#include "controls/Making.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

QFrame* MakePanel(QWidget* parent, const QRect& place) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(place);
    return panel;
}

QToolButton* MakeToolButton(QWidget* parent, const QRect& place, const QIcon& icon,
                            const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setGeometry(place);
    button->setIcon(icon);
    // Leaves three pixels free on each side of the icon: a 30 by 30 button gets a 24 by 24 icon.
    button->setIconSize(place.size() - QSize(6, 6));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    return button;
}

QLabel* MakeDisplay(QWidget* parent, const QRect& place, const QString& text) {
    auto* label = new QLabel(text, parent);
    // The title panel shows file names, which may look like markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPushButton* MakeBigButton(QWidget* parent, const QRect& place, const QIcon& icon,
                           const QString& caption) {
    auto* button = new QPushButton(icon, caption, parent);
    button->setGeometry(place);
    button->setIconSize(QSize(28, 28));
    // font() gives the button's current font, so family and size stay and the weight alone
    // changes; the altered copy takes effect through setFont.
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    return button;
}
