/*
 * Shows the warning text with a cancel and a postpone button, and reports what the user does
 * through the callbacks OnCancel, OnPostpone and OnDismiss. ShowWarning() may be called repeatedly
 * to renew the text of an open window. A button click only calls its callback; the window stays
 * until HideWarning() or until it is closed.
 */
#include "scheduler/TVarovani.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 16;

QPushButton* MakeButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    // A click must not take the keyboard either.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

TVarovani::TVarovani()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Somnivo"));
    // Works together with the window flag that refuses focus: showing the window must not activate
    // it either.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    Label1 = new QLabel(this);
    // Plain text keeps characters such as < and & from being read as markup.
    Label1->setTextFormat(Qt::PlainText);
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    Label1->setFont(bold);
    Label1->setMinimumWidth(300);
    Zrusit = MakeButton(QStringLiteral("Zrušit"), this);
    Odlozit = MakeButton(QString(), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Zrusit);
    buttons->addWidget(Odlozit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    connect(Zrusit, &QPushButton::clicked, this, &TVarovani::ZrusitClick);
    connect(Odlozit, &QPushButton::clicked, this, &TVarovani::OdlozitClick);
}

void TVarovani::ShowWarning(const QString& text, const QString& postponeLabel) {
    Label1->setText(text);
    Odlozit->setText(postponeLabel);
    // While the window is visible only its texts change, so a renewed warning does not jump back
    // to the corner if the user has moved it. adjustSize() comes before the move because the
    // corner is reckoned from the width.
    if (!isVisible()) {
        adjustSize();
        MoveToCorner();
        show();
    }
}

void TVarovani::HideWarning() {
    hide();
}

void TVarovani::ZrusitClick() {
    if (OnCancel) {
        OnCancel();
    }
}

void TVarovani::OdlozitClick() {
    if (OnPostpone) {
        OnPostpone();
    }
}

// Runs when the window is closed, not when HideWarning() hides it, so hiding by the program does
// not count as a dismissal.
void TVarovani::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (OnDismiss) {
        OnDismiss();
    }
}

void TVarovani::MoveToCorner() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    move(area.right() - width() - kMargin, area.top() + kMargin);
}
