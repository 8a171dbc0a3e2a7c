#include "scheduler/ActionWarning.h"

#include <QPointer>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Notifications.h"
#include "scheduler/TimeValue.h"

namespace {
const QString kCancel = QStringLiteral("zrusit");
const QString kPostpone = QStringLiteral("odlozit");
}  // namespace

ActionWarning::ActionWarning(const Clock& clock, Notifications& notifications,
                             WarningWindow& window)
    : clock_(clock), notifications_(notifications), window_(window) {
    connect(&notifications_, &Notifications::ActionInvoked, this, &ActionWarning::ActionInvoked);
    connect(&notifications_, &Notifications::Closed, this, &ActionWarning::Closed);
    connect(&notifications_, &Notifications::ServerLeft, this, &ActionWarning::ServerLeft);
    connect(&notifications_, &Notifications::ServerArrived, this, &ActionWarning::ServerArrived);
    window_.OnCancel = [this] { Q_EMIT CancelChosen(); };
    window_.OnPostpone = [this] { Q_EMIT PostponeChosen(); };
    window_.OnDismiss = [this] { WindowDismissed(); };
}

void ActionWarning::Show(const QString& body, const QString& postponeLabel) {
    body_ = body;
    postponeLabel_ = postponeLabel;
    switch (where_) {
        case Where::None:
            ++warning_;
            where_ = Where::Asking;
            Notify(0);
            break;
        case Where::Notification:
            if (body_ != sentBody_ && SecondPassedSince(sentAt_)) {
                Notify(id_);
            }
            break;
        case Where::Window:
            window_.ShowWarning(body_, postponeLabel_);
            if (serverCameAt_ && SecondPassedSince(*serverCameAt_)) {
                serverCameAt_.reset();
                Notify(0);
            }
            break;
        case Where::Asking:
        case Where::Dismissed:
            break;
    }
}

// Compared in whole milliseconds: a second as a fraction of a day does not add up exactly.
bool ActionWarning::SecondPassedSince(double then) const {
    return std::llround((clock_.Now() - then) * 86400000.0) >= 1000;
}

void ActionWarning::Notify(uint replaces) {
    sentBody_ = body_;
    sentAt_ = clock_.Now();
    // The warning must not wake someone who fell asleep to the music.
    const Notice notice{
        body_, true, {kCancel, QStringLiteral("Zrušit"), kPostpone, postponeLabel_}, true};
    QPointer<ActionWarning> self(this);
    const int warning = warning_;
    const int ask = ++asked_;
    notifications_.Notify(replaces, notice, [self, warning, ask](uint id) {
        if (self) {
            self->Answered(warning, ask, id);
        }
    });
}

void ActionWarning::Answered(int warning, int ask, uint id) {
    if (warning != warning_ || ask < since_) {
        // Taken away, or given up, while it was on its way.
        if (id != 0 && id != id_) {
            notifications_.Close(id);
        }
        return;
    }
    const bool notifying = where_ == Where::Asking || where_ == Where::Notification;
    if (id != 0 && (notifying || where_ == Where::Window)) {
        if (where_ == Where::Window) {
            window_.HideWarning();
        }
        where_ = Where::Notification;
        id_ = id;
    } else if (id == 0 && notifying) {
        CarryOnInWindow();
    }
}

// Whatever became of the notification, the count goes on in the own window with the same
// buttons; a notification the server may still show would only tell an older count.
void ActionWarning::CarryOnInWindow() {
    if (id_ != 0) {
        notifications_.Close(id_);
        id_ = 0;
    }
    since_ = asked_ + 1;
    where_ = Where::Window;
    window_.ShowWarning(body_, postponeLabel_);
}

void ActionWarning::ServerLeft() {
    since_ = asked_ + 1;
    serverCameAt_.reset();
    if (where_ == Where::Asking || where_ == Where::Notification) {
        id_ = 0;
        CarryOnInWindow();
    }
}

// A server that has just taken its name may not serve yet: it is asked once, with the update a
// second later. The window stays until the notification shows.
void ActionWarning::ServerArrived() {
    if (where_ == Where::Window) {
        serverCameAt_ = clock_.Now();
    }
}

void ActionWarning::Close() {
    if ((where_ == Where::Notification || where_ == Where::Dismissed) && id_ != 0) {
        notifications_.Close(id_);
    } else if (where_ == Where::Window) {
        window_.HideWarning();
    }
    where_ = Where::None;
    id_ = 0;
    serverCameAt_.reset();
    ++warning_;
}

void ActionWarning::ActionInvoked(uint id, const QString& key) {
    if (id == 0 || id != id_ || (where_ != Where::Notification && where_ != Where::Dismissed)) {
        return;
    }
    if (key == kCancel) {
        Q_EMIT CancelChosen();
    } else if (key == kPostpone) {
        Q_EMIT PostponeChosen();
    }
}

void ActionWarning::Closed(uint id) {
    if (where_ == Where::Notification && id == id_) {
        where_ = Where::Dismissed;
    }
}

// Like a notification the user closed, the window stays closed until the next warning.
void ActionWarning::WindowDismissed() {
    if (where_ == Where::Window) {
        where_ = Where::Dismissed;
        since_ = asked_ + 1;
        serverCameAt_.reset();
    }
}
