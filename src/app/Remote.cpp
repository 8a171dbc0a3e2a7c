/*
 * Turns command lines into calls on the play list, the player and the switch, and defers other
 * outside operations to the event loop. A later start's request is handed to the switch before its
 * line is carried out, so a failure can be answered through it. Operations given to RunLater while
 * held_ is set collect in waiting_ until Release.
 */
#include "app/Remote.h"

#include <QTimer>

#include "app/CommandLine.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "player/Player.h"
#include "playlist/TrackList.h"
#include "scheduler/OutsideRequest.h"
#include "scheduler/Switch.h"
#include "scheduler/TimeValue.h"

Remote::Remote(Player& player, Switch& theSwitch, TrackList& tracks, Dialogs& dialogs,
               AddFiles addFiles)
    : player_(player),
      switch_(theSwitch),
      tracks_(tracks),
      dialogs_(dialogs),
      addFiles_(std::move(addFiles)) {}

void Remote::CarryOut(const CommandLine& line) {
    const int before = tracks_.Count();
    if (!line.files.isEmpty()) {
        addFiles_(line.files);
    }
    // The old count is the index of the first added entry: with 5 tracks before, entry 5 plays.
    if (line.play && tracks_.Count() > before) {
        player_.PlayEntry(before);
    } else if (line.play) {
        player_.PlayUnlessPlaying();
    }
    // Cancelling comes first, so a line that asks for both ends up armed.
    if (line.cancel) {
        switch_.Cancel();
    }
    if (line.mode) {
        switch_.ArmAs(*line.mode, line.seconds * TimeValue::kSecond, line.action);
    }
}

void Remote::CarryOutLaterStart(const CommandLine& line, std::shared_ptr<OutsideRequest> request) {
    switch_.TakeRequest(std::move(request));
    if (line.hidden) {
        Q_EMIT HideRequested();
    } else {
        Q_EMIT RaiseRequested();
    }
    if (const std::optional<QString> failure = FailureOf([&] { CarryOut(line); })) {
        switch_.AnswerRequest(*failure);
        ReportError(dialogs_, *failure);
        return;
    }
    // An arming is answered once the system has answered.
    if (!line.mode) {
        switch_.AnswerRequest();
    }
}

void Remote::RunLater(std::function<void()> operation) {
    if (held_) {
        waiting_.push_back(std::move(operation));
        return;
    }
    QTimer::singleShot(
        0, this, [this, operation = std::move(operation)] { RunReported(dialogs_, operation); });
}

void Remote::Release() {
    // Cleared before the loop, or RunLater would put each operation back into waiting_.
    held_ = false;
    for (std::function<void()>& operation : std::exchange(waiting_, {})) {
        RunLater(std::move(operation));
    }
}
