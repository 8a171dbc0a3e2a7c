#pragma once

#include <QIcon>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

// The few kinds of control the windows are built of, each at its place in `parent`.

// A raised panel.
QFrame* MakePanel(QWidget* parent, const QRect& place);
// A flat tool button with an icon and a hint.
QToolButton* MakeToolButton(QWidget* parent, const QRect& place, const QIcon& icon,
                            const QString& hint);
// A sunken, centred display of plain text.
QLabel* MakeDisplay(QWidget* parent, const QRect& place, const QString& text);
// A big push button with a bold caption.
QPushButton* MakeBigButton(QWidget* parent, const QRect& place, const QIcon& icon,
                           const QString& caption);
