// The main window driven from outside: the command line of a start and the desktop's media
// controls reach the player and the switch through the buttons' own operations.
#include <QTimer>

#include "app/CommandLine.h"
#include "app/TMain1.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "playlist/TForm2.h"
#include "scheduler/OutsideRequest.h"
#include "scheduler/Switch.h"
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
        switch_->Cancel();
    }
    if (line.mode) {
        switch_->ArmAs(*line.mode, line.seconds * TimeValue::kSecond, line.action);
    }
}

void TMain1::CarryOutLaterStart(const CommandLine& line, std::shared_ptr<OutsideRequest> request) {
    switch_->TakeRequest(std::move(request));
    if (line.hidden) {
        SpeedButton1Click();
    } else {
        TrayIconClick();
    }
    if (const std::optional<QString> failure = FailureOf([&] { CarryOut(line); })) {
        switch_->AnswerRequest(*failure);
        ReportError(services_.dialogs, *failure);
        return;
    }
    // An arming is answered once the system has answered.
    if (!line.mode) {
        switch_->AnswerRequest();
    }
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

void TMain1::RunFromOutside(std::function<void()> operation) {
    // The request is answered first; a message box cannot hold up whoever asked.
    QTimer::singleShot(0, this, [this, operation = std::move(operation)] {
        RunReported(services_.dialogs, operation);
    });
}
