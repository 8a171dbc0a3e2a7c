/*
 * Keeps one QSystemTrayIcon in step with the tip and icon stored here. NotifyShell shows,
 * refreshes or hides it, and shown_ records whether an Add has gone through since the last Delete;
 * what is set while the icon is hidden is only stored until the next Add. Presses, whether the
 * desktop's activations or button messages given to MouseMessage, meet in Press, which opens the
 * menu or calls a handler.
 */
#include "controls/TTrayIcon.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QStyle>
#include <QWidget>

TTrayIcon::TTrayIcon(QWidget* owner) : QObject(owner), owner_(owner) {
    if (owner_ != nullptr) {
        // QObject(owner) has already made this object a child, so the first icon counts 1 and the
        // second 2.
        id_ = static_cast<int>(owner_->findChildren<TTrayIcon*>(Qt::FindDirectChildrenOnly).size());
    }
    connect(&tray_, &QSystemTrayIcon::activated, this, &TTrayIcon::Activated);
}

TTrayIcon::~TTrayIcon() {
    NotifyShell(Action::Delete);
}

// The switch renews its tip every second; only a new text reaches the notification area.
void TTrayIcon::SetTip(const QString& tip) {
    if (tip == tip_) {
        return;
    }
    tip_ = tip;
    if (shown_) {
        ShowTip();
    }
}

// An empty tip leaves the one shown before.
void TTrayIcon::ShowTip() {
    if (!tip_.isEmpty()) {
        // A tip of 70 characters shows its first 63, while Tip() still returns all 70.
        tray_.setToolTip(tip_.left(kMaxTip));
    }
}

void TTrayIcon::SetIcon(const QIcon& icon) {
    icon_ = icon;
    NotifyShell(Action::Modify);
}

void TTrayIcon::SetPopupMenu(QMenu* menu, bool autoPopup) {
    // Only the pointer is kept: the menu must outlive its use here or be replaced by null first.
    popupMenu_ = menu;
    autoPopup_ = autoPopup;
}

bool TTrayIcon::NotifyShell(Action action) {
    if (owner_ == nullptr) {
        return false;
    }
    if (action == Action::Delete) {
        tray_.hide();
        // Read before the flag is cleared, so a second Delete in a row returns false.
        const bool wasShown = shown_;
        shown_ = false;
        return wasShown;
    }
    if (action == Action::Modify && !shown_) {
        return false;
    }
    tray_.setIcon(icon_.isNull() ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon)
                                 : icon_);
    ShowTip();
    if (action == Action::Add) {
        tray_.show();
        shown_ = true;
    }
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Context:
            Press(Qt::RightButton);
            break;
        case QSystemTrayIcon::MiddleClick:
            Press(Qt::MiddleButton);
            break;
        // A double click the desktop reports lands here too, as a left press; OnDblClick fires
        // only through MouseMessage.
        default:
            Press(Qt::LeftButton);
            break;
    }
}

void TTrayIcon::MouseMessage(Message message, Qt::MouseButton button) {
    switch (message) {
        case Message::Move:
            Fire(OnMouseMove, this);
            break;
        case Message::Down:
            Press(button);
            break;
        case Message::Up:
            Fire(OnMouseUp, this);
            break;
        case Message::DoubleClick:
            Fire(OnDblClick, this);
            break;
    }
}

void TTrayIcon::Press(Qt::MouseButton button) {
    if (owner_ == nullptr) {
        return;
    }
    if (button == Qt::RightButton && popupMenu_ != nullptr && autoPopup_) {
        owner_->activateWindow();
        QApplication::processEvents();
        popupMenu_->popup(QCursor::pos());
        QApplication::processEvents();
        return;
    }
    // OnClick is called only when OnMouseDown is not set, never both for one press.
    Fire(OnMouseDown ? OnMouseDown : OnClick, this);
}

void TTrayIcon::Fire(const Event& event, TTrayIcon* self) {
    if (event) {
        event(self);
    }
}
