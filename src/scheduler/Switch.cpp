// The switch: its choices, arming after the system's check, the tick, postponing and stopping.
#include "scheduler/Switch.h"

#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Error.h"
#include "scheduler/ActionWarning.h"
#include "scheduler/OutsideRequest.h"
#include "scheduler/Presence.h"
#include "scheduler/SwitchPlayer.h"

namespace {

// Four and more steps a second: a fade heard as smooth.
constexpr int kFadeTickMs = 200;

// Why the system's answer refuses the action; none when the switch may be armed.
std::optional<QString> RefusalOf(PowerCheck answer, const QString& action) {
    // Only a clear no refuses. Challenge and Unknown still let the switch be armed; for Challenge,
    // ActionChecked tells the user about the password.
    switch (answer) {
        case PowerCheck::No:
            return QStringLiteral("Akci „%1“ systém nepovoluje.").arg(action);
        case PowerCheck::NotAvailable:
            return QStringLiteral("Tento počítač akci „%1“ neumí provést.").arg(action);
        case PowerCheck::Unreachable:
            return QStringLiteral("Akci „%1“ nelze provést: služba systemd-logind není dostupná.")
                .arg(action);
        case PowerCheck::Yes:
        case PowerCheck::Challenge:
        case PowerCheck::Unknown:
            break;
    }
    return std::nullopt;
}

}  // namespace

Switch::Switch(const Services& services, WarningWindow& warningWindow, SwitchPlayer& player)
    : clock_(services.clock),
      power_(services.power),
      notifications_(services.notifications),
      player_(player),
      longTime_(LongTimeFormat::FromLocale(QLocale::system())),
      condition_(ConditionOf(mode_)),
      target_(services.clock.Now()),
      duration_(services.clock.Today() + TimeValue::kMinute),
      idle_(services.power),
      warning_(
          std::make_unique<ActionWarning>(services.clock, services.notifications, warningWindow)),
      timing_(services.clock),
      fader_([this] { return player_.StreamVolume(); },
             [this](double volume) { player_.SetStreamVolume(volume); }) {
    fadeTimer_.setInterval(kFadeTickMs);
    connect(&fadeTimer_, &QTimer::timeout, this, [this] { Guarded([this] { FadeTick(); }); });
    connect(warning_.get(), &ActionWarning::CancelChosen, this,
            [this] { Guarded([this] { Stop(); }); });
    connect(warning_.get(), &ActionWarning::PostponeChosen, this,
            [this] { Guarded([this] { Postpone(); }); });
}

Switch::~Switch() = default;

// What the switch's own timers and the warning's answers start has no caller to tell.
void Switch::Guarded(const std::function<void()>& step) {
    // A failure goes out as a signal, since an exception must not leave a slot called from Qt's
    // event loop.
    if (const std::optional<QString> failure = FailureOf(step)) {
        Q_EMIT Failed(*failure);
    }
}

bool Switch::IsActive() const {
    // Checking does not count: nothing is armed until the system answers, so Tick passes it by and
    // Cancel leaves it alone.
    return state_ == State::Armed || state_ == State::WaitingForTrack || state_ == State::Blocked;
}

bool Switch::IsWarning() const {
    return warning_->Shown();
}

void Switch::SetMode(SwitchMode mode) {
    mode_ = mode;
    // The condition is rebuilt with the mode, so the two agree before Changed goes out.
    condition_ = ConditionOf(mode);
    Q_EMIT Changed();
}

void Switch::SetCondition(std::unique_ptr<SwitchCondition> condition) {
    // The mode stays as it was. With an empty condition Tick finds nothing reached.
    condition_ = std::move(condition);
    Q_EMIT Changed();
}

void Switch::SetAction(PowerAction action) {
    action_ = action;
    Q_EMIT Changed();
}

void Switch::SetTarget(double value) {
    target_ = value;
    Q_EMIT Changed();
}

void Switch::SetDuration(double value) {
    duration_ = value;
    Q_EMIT Changed();
}

void Switch::SetOptions(const SwitchOptions& options) {
    options_ = options.Clamped();
}

SwitchMoment Switch::Moment() const {
    SwitchMoment moment;
    moment.now = clock_.TimeOfDay();
    moment.target = target_;
    moment.duration = duration_;
    moment.trackLoaded = player_.TrackLoaded();
    moment.playListFinished = playListFinished_;
    return moment;
}

bool Switch::CountsDown() const {
    return condition_ && condition_->CountsDown();
}

void Switch::SetState(State state) {
    state_ = state;
    Q_EMIT Changed();
}

void Switch::SetTip(const QString& tip) {
    // Only a new text is signalled, so setting the same tip again does not bother the listeners.
    if (tip != tip_) {
        tip_ = tip;
        Q_EMIT TipChanged(tip);
    }
}

void Switch::Arm() {
    // The system has not answered yet; the arming waits for it too.
    if (IsChecking()) {
        return;
    }
    if (condition_) {
        // The condition is asked before the system, while the state is still untouched, so a
        // refusal has nothing to undo.
        if (const std::optional<QString> refusal = condition_->Refusal(Moment())) {
            RefuseArming(*refusal);
            return;
        }
    }
    CheckAction(action_);
}

void Switch::ArmAs(SwitchMode mode, double clockValue, std::optional<PowerAction> action) {
    // An armed switch is stopped first, so the new choices do not alter a running one. A check
    // under way goes on: Arm then returns at once, and the answer finds the choices made here.
    Cancel();
    SetMode(mode);
    if (action) {
        SetAction(*action);
    }
    // The other modes have no clock value, and `clockValue` is ignored for them.
    if (mode == SwitchMode::AtTime) {
        SetTarget(clockValue);
    } else if (mode == SwitchMode::AfterCountdown) {
        SetDuration(clockValue);
    }
    Arm();
}

void Switch::ArmAfterThisTrack() {
    const TrackNow track = player_.PlayingTrack();
    if (!track.playing) {
        return;
    }
    if (track.lengthMs <= 0) {
        Q_EMIT Told(QStringLiteral("Délka skladby ještě není známa, zkuste to za chvíli."));
        return;
    }
    // Rounded up so the countdown does not end before the track: 200000 ms long and at 80400 ms,
    // 119.6 s are left and become 120.
    const double seconds = std::ceil((track.lengthMs - track.positionMs) / 1000.0);
    // The system's answer arms the switch later; the mark waits for it.
    armingAfterThisTrack_ = true;
    // A duration is held as a time of day on today's date, as in the constructor. It is at least
    // one second, even at the very end of the track.
    ArmAs(SwitchMode::AfterCountdown, clock_.Today() + std::max(1.0, seconds) * TimeValue::kSecond,
          std::nullopt);
    // With no check pending, no later answer would clear the mark, and it would stick to the next
    // arming.
    if (!IsChecking()) {
        armingAfterThisTrack_ = false;
    }
}

// Asks the system whether it would do the action; the answer arms the switch or refuses.
void Switch::CheckAction(PowerAction action) {
    // Set before asking, because the answer may come within this call, as it does for an action
    // without a request.
    SetState(State::Checking);
    // The answer may come after the switch is gone.
    QPointer<Switch> self(this);
    auto answered = [self, action](PowerCheck answer) {
        if (self) {
            self->ActionChecked(action, answer);
        }
    };
    if (const std::optional<PowerRequest> request = RequestOf(action)) {
        power_.Check(*request, answered);
    } else {
        answered(PowerCheck::Yes);  // no action: nothing to ask, and nothing will be done
    }
}

void Switch::ActionChecked(PowerAction action, PowerCheck answer) {
    // Must come first: Arm returns while a check is on, so the question about another action would
    // not be asked.
    if (state_ == State::Checking) {
        SetState(State::Stopped);
    }
    if (action_ != action) {
        Arm();  // another action was chosen meanwhile: ask about that one
        return;
    }
    // Placed after the renewed question, so the mark lasts until the answer that counts and is
    // then cleared on each way out.
    const auto answered = qScopeGuard([this] { armingAfterThisTrack_ = false; });
    const QString text = PowerActionText(action);
    if (const std::optional<QString> refusal = RefusalOf(answer, text)) {
        RefuseArming(*refusal);
        return;
    }
    // Looked at just before arming, the last moment at which nothing has been done yet.
    if (RequestGaveUp()) {
        qWarning("Somnivo: pozdější spuštění už na odpověď nečekalo, vypínač se nenastaví.");
        request_.reset();
        return;
    }
    // A challenge makes the later request interactive, so that the system may ask for the
    // password. The switch is armed before the sender hears Done, so the word is true when it is
    // sent.
    Activate(answer == PowerCheck::Challenge);
    AnswerRequest();
    Q_EMIT ArmedNow();
    if (answer == PowerCheck::Challenge) {
        Q_EMIT Told(QStringLiteral("Systém bude pro akci „%1“ chtít heslo. Pokud u počítače "
                                   "nikdo nebude, akce se neprovede.")
                        .arg(text));
    }
}

// The switch stays at rest. Standard error keeps the word too, for a start from a script that
// nobody watches.
void Switch::RefuseArming(const QString& text) {
    AnswerRequest(text);
    qWarning("%s", qPrintable(text));
    Q_EMIT Refused(text);
}

void Switch::TakeRequest(std::shared_ptr<OutsideRequest> request) {
    // There is room for one request; the one still waiting is refused before the new one takes its
    // place.
    AnswerRequest(QStringLiteral("Požadavek nahradilo pozdější spuštění Somniva."));
    request_ = std::move(request);
}

void Switch::AnswerRequest(const std::optional<QString>& refusal) {
    // Taken out of the member before it is answered, so no second answer can go to the same
    // request.
    const std::shared_ptr<OutsideRequest> request = std::exchange(request_, nullptr);
    if (!request) {
        return;
    }
    if (refusal) {
        request->Refused(*refusal);
    } else {
        request->Done();
    }
}

// The later start that waits has given up: it was told the request failed.
bool Switch::RequestGaveUp() const {
    return request_ && request_->GivenUp();
}

void Switch::Activate(bool interactive) {
    if (condition_) {
        if (condition_->CountsDown()) {
            // From here on the target is fixed, and CheckTimeReached works out the time left from
            // it.
            target_ = condition_->TargetAtArming(Moment());
        }
        // Only a wrap after arming counts: an earlier one would act at once.
        if (condition_->EndsWithPlayList()) {
            playListFinished_ = false;
        }
    }
    interactive_ = interactive;
    ++attempt_;
    acting_ = false;
    blockedText_.clear();
    retry_.Stop();
    warning_->Close();
    ShowActive(State::Armed);
    FollowIdleReasons();
    ArmSleep();
    // Not left to the next tick, since a short countdown may already be within the warning time.
    WarnBeforeAction();
}

void Switch::ShowActive(State state) {
    if (condition_) {
        // Reset comes before the signal, so listeners to Changed meet a condition that starts
        // afresh.
        condition_->Reset();
    }
    SetState(state);
}

void Switch::Stop() {
    StopSleep();
    if (condition_) {
        condition_->Reset();
    }
    retry_.Stop();
    warning_->Close();
    FollowPresence(false);
    inGrace_ = false;
    // Set directly, not through SetState, so that Changed goes out once, at the end.
    // FollowIdleReasons has to come after it to see the switch at rest.
    state_ = State::Stopped;
    SetTip(QStringLiteral("Zastaveno"));
    FollowIdleReasons();
    Q_EMIT Changed();
}

void Switch::Cancel() {
    // A switch at rest or still checking is left as it is, without a signal.
    if (IsActive()) {
        Stop();
    }
}

void Switch::Tick() {
    // Ahead of the return below, because playing music holds an idle lock even when no switch is
    // set.
    FollowIdleReasons();
    if (!IsActive() || asleep_) {
        return;
    }
    // Ahead of the branches, so the level is followed while the switch is blocked or waits for a
    // track as well.
    FollowFade();
    // The target has already come here; only the retry matters, and the condition is not tested
    // again.
    if (state_ == State::Blocked) {
        WaitForRetry();
        return;
    }
    if (WaitingForTrack()) {
        return;
    }
    ShowCountdownTip();
    if (CountsDown()) {
        CheckTimeReached();
    } else if (condition_ && condition_->Reached(Moment())) {
        PerformAction();
    }
    // Asked again, because performing the action may have ended the switch.
    if (IsActive()) {
        WarnBeforeAction();
    }
}

void Switch::CheckTimeReached() {
    SwitchMoment moment = Moment();
    // Worked out afresh from the fixed target, so late or lost ticks add no error. In days: a
    // target of 0.25 seen at 0.20 leaves 0.05, or 72 minutes.
    duration_ = TimeValue::Remaining(target_, moment.now);
    // The moment was filled with the duration of the previous tick, and the condition must see the
    // new one.
    moment.duration = duration_;
    Q_EMIT CountdownChanged();
    // Reaching the time is not enough: ActionComesNow is asked only then, and may still hold the
    // action back.
    if (condition_->Reached(moment) && ActionComesNow()) {
        PerformAction();
    }
}

void Switch::Postpone() {
    if (!IsActive() || !condition_) {
        return;
    }
    const double now = clock_.TimeOfDay();
    // Read before the mode changes below, as the later steps need to know what the switch was.
    const bool countsDown = CountsDown();
    // A target that has come (the play list's end, a blocked action, the wait for a track, the
    // music's stop) counts from now.
    const bool overdue = retry_.Waiting() || timing_.Waiting() || !countsDown || inGrace_;
    inGrace_ = false;
    // A play list that ended at 22:00, postponed by 10 minutes, acts at 22:10.
    target_ = PostponedTarget(target_, now, options_.postponeMinutes, overdue);
    // A condition without a clock cannot be moved in time, so the switch becomes a countdown and
    // stays one.
    if (!countsDown) {
        mode_ = SwitchMode::AfterCountdown;
        condition_ = ConditionOf(mode_);
    }
    retry_.Stop();
    condition_->Reset();
    warning_->Close();
    FollowPresence(false);
    // The music returns to its own volume, and the wait is forgotten, so the fade is timed anew
    // towards the later target.
    fader_.Restore();
    timing_.CancelWait();
    fadeTimer_.stop();
    // Brought up to date here, so listeners to Changed see the new time left without waiting for a
    // tick.
    duration_ = TimeValue::Remaining(target_, now);
    state_ = State::Armed;
    Q_EMIT Changed();
    ShowCountdownTip();
}

void Switch::NotePlayListFinished() {
    // Only noted here; the next Tick passes it to the condition through Moment.
    playListFinished_ = true;
}

void Switch::Close() {
    // Takes away the warning alone; the state of the switch is not changed.
    warning_->Close();
}
