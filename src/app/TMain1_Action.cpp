// The action of the switch: asking the system for it, and what its answer brings. The switch
// stops before each request; a blocked request sets it again, waiting for the program that
// blocks it, and asks again every minute until the system does it or the user stops the switch.
#include <QPointer>
#include <QPushButton>

#include "app/TMain1.h"
#include "controls/TTrayIcon.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Notifications.h"
#include "playlist/TForm2.h"

namespace {

const QString kWaitingFor = QStringLiteral("Čeká se na: ");

// The system's own words, for whoever looks into why, go to standard error only.
void LogPowerError(const QString& text, const QString& error) {
    qWarning("%s (%s)", qPrintable(text), qPrintable(error));
}

}  // namespace

void TMain1::PerformAction() {
    EndFadeAtAction();
    Zastavit->click();
    PerformChosenAction();
}

void TMain1::PerformChosenAction() {
    const PowerAction action = Action();
    if (!RequestOf(action)) {
        return;
    }
    // The program is ended by force; what it keeps must be saved now.
    if (EndsSession(action)) {
        SaveAutoPlayListBeforeExit();
    }
    acting_ = true;
    FollowIdleReasons();
    const int attempt = ++attempt_;
    QPointer<TMain1> self(this);
    PerformPowerAction(services_.power, action, interactive_,
                       [self, attempt, action](const PowerOutcome& outcome) {
                           if (self) {
                               self->ActionAnswered(attempt, action, outcome);
                           }
                       });
}

void TMain1::SaveAutoPlayListBeforeExit() {
    RunWarned([this] { playlist_->SaveAutoPlayList(); });
}

void TMain1::ActionAnswered(int attempt, PowerAction action, const PowerOutcome& outcome) {
    // An answer about a request the user has since overtaken changes nothing of the switch.
    const bool current = attempt == attempt_;
    if (current) {
        acting_ = false;
        FollowIdleReasons();
    }
    switch (outcome.kind) {
        case PowerOutcome::Kind::Done:
            break;
        case PowerOutcome::Kind::Refused:
            ReportRefused(QStringLiteral("Akci „%1“ systém odmítl: %2")
                              .arg(PowerActionText(action), outcome.reason),
                          outcome.error);
            break;
        case PowerOutcome::Kind::Blocked:
            if (current && Tag == 0) {
                WaitForBlocker(outcome);
            }
            break;
    }
}

void TMain1::WaitForBlocker(const PowerOutcome& outcome) {
    const QString who = outcome.who.isEmpty() ? QStringLiteral("neznámý program") : outcome.who;
    const QString why = outcome.why.isEmpty() ? outcome.reason : outcome.why;
    ReportBlocked(QStringLiteral("Akci blokuje %1: %2").arg(who, why), outcome.error);
    ShowActive();
    retry_.Start(services_.clock.Now(), who);
    TrayIcon->SetTip(kWaitingFor + who);
    FollowIdleReasons();
}

void TMain1::WaitForRetry() {
    TrayIcon->SetTip(kWaitingFor + retry_.Who());
    if (retry_.Due(services_.clock.Now())) {
        PerformAction();
    }
}

// Told once for each blocker, in one notification that the next one replaces.
void TMain1::ReportBlocked(const QString& text, const QString& error) {
    if (text == blockedText_) {
        return;
    }
    blockedText_ = text;
    LogPowerError(text, error);
    QPointer<TMain1> self(this);
    services_.notifications.Notify(blockedNotice_, Notice{text, true, {}}, [self](uint id) {
        if (self && id != 0) {
            self->blockedNotice_ = id;
        }
    });
}

// Where the desktop shows no notifications, the user learns it from a message box: nobody may
// come back to a computer that did not switch off and never hear why.
void TMain1::ReportRefused(const QString& text, const QString& error) {
    LogPowerError(text, error);
    QPointer<TMain1> self(this);
    services_.notifications.Notify(0, Notice{text, true, {}}, [self, text](uint id) {
        if (self && id == 0) {
            self->services_.dialogs.ShowMessage(self, text);
        }
    });
}

void TMain1::FollowIdleReasons() {
    idle_.Follow(Tag == 1, IsPlaying(), acting_);
}
