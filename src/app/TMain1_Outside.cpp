// The main window driven from outside: the command line of a start and the desktop's media
// controls reach the player and the switch through the buttons' own operations.
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "app/CommandLine.h"
#include "app/OutsideRequest.h"
#include "app/TMain1.h"
#include "controls/TRadioGroup.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "playlist/TForm2.h"
#include "scheduler/TimeValue.h"

void TMain1::CarryOut(const CommandLine& line) {
    const int before = tracks_.Count();
    if (!line.files.isEmpty()) {
        playlist_->DropFiles(line.files);
    }
    if (line.play && tracks_.Count() > before) {
        PlayEntry(before);
    } else if (line.play) {
        PlayUnlessPlaying();
    }
    if (line.cancel) {
        CancelSwitch();
    }
    if (line.mode) {
        ArmSwitchAs(*line.mode, line.seconds * TimeValue::kSecond, line.action);
    }
}

void TMain1::CarryOutLaterStart(const CommandLine& line, std::shared_ptr<OutsideRequest> request) {
    AnswerWaiting(QStringLiteral("Požadavek nahradilo pozdější spuštění Somniva."));
    waiting_ = std::move(request);
    if (line.hidden) {
        SpeedButton1Click();
    } else {
        TrayIconClick();
    }
    try {
        CarryOut(line);
    } catch (const AppError& error) {
        AnswerWaiting(error.Text());
        throw;
    } catch (const std::exception& error) {
        AnswerWaiting(QString::fromLocal8Bit(error.what()));
        throw;
    }
    // An arming is answered once the system has answered.
    if (!line.mode) {
        AnswerWaiting();
    }
}

void TMain1::AnswerWaiting(const std::optional<QString>& refusal) {
    const std::shared_ptr<OutsideRequest> request = std::exchange(waiting_, nullptr);
    if (!request) {
        return;
    }
    if (refusal) {
        request->Refused(*refusal);
    } else {
        request->Done();
    }
}

bool TMain1::WaitingGaveUp() const {
    return waiting_ && waiting_->GivenUp();
}

void TMain1::PlayEntry(int index) {
    tracks_.SetCurrentIndex(index);
    tracks_.SetHighlight(index);
    PlayCurrentTrack();
}

void TMain1::PlayUnlessPlaying() {
    if (State() != PlayerState::Playing && tracks_.Count() > 0) {
        PlayClick();
    }
}

void TMain1::ArmSwitchAs(SwitchMode mode, double clockValue, std::optional<PowerAction> action) {
    CancelSwitch();
    RadioGroup1->SetItemIndex(static_cast<int>(mode));
    RadioGroup1Click();
    if (action) {
        RadioGroup2->SetItemIndex(static_cast<int>(*action));
    }
    // The time dialog's road: it sets the clock of the chosen mode.
    NastavChosen(clockValue);
    ArmSwitch();
}

void TMain1::RunFromOutside(std::function<void()> operation) {
    // The request is answered first; a message box cannot hold up whoever asked.
    QTimer::singleShot(0, this, [this, operation = std::move(operation)] {
        RunReported(services_.dialogs, operation);
    });
}

void TMain1::CancelSwitch() {
    if (Zastavit->isEnabled()) {
        ZastavitClick();
    }
}
