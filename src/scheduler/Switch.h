#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Power.h"
#include "scheduler/ActionTiming.h"
#include "scheduler/IdleInhibitors.h"
#include "scheduler/PowerActions.h"
#include "scheduler/SwitchCondition.h"
#include "scheduler/SwitchMode.h"
#include "scheduler/SwitchOptions.h"
#include "scheduler/SwitchTiming.h"
#include "scheduler/TimeValue.h"

class ActionWarning;
class Clock;
class Notifications;
class OutsideRequest;
class IdleTime;
struct Notice;
class Presence;
class SleepWatch;
class SwitchPlayer;
class WarningWindow;

// The switch-off timer, window-free: the mode, the target and the action the user chose, the
// check with the system before arming, the tick that finds the condition reached, the warning,
// the fade, finishing the track, the retries of a blocked action and the idle locks. Whoever
// drives it (the main window, the tray menu, the warning, the command line) calls the same
// operations, and every view follows its signals.
class Switch : public QObject {
    Q_OBJECT

  public:
    enum class State {
        Stopped,
        Checking,         // the system is asked whether it would do the action
        Armed,            // waiting for the condition
        WaitingForTrack,  // the time came; the action waits for the end of the track
        Blocked,          // the system blocked the action; it is asked again every minute
        Acting,           // the action was asked for; the answer has not come yet
    };

    struct Services {
        const Clock& clock;
        Power& power;
        Notifications& notifications;
    };
    Switch(const Services& services, WarningWindow& warningWindow, SwitchPlayer& player);
    ~Switch() override;

    State CurrentState() const { return state_; }
    // Active: armed in any way, as "Zastavit" offers to stop it.
    bool IsActive() const;
    bool IsChecking() const { return state_ == State::Checking; }
    bool IsWaitingForTrack() const { return state_ == State::WaitingForTrack; }
    bool IsBlocked() const { return state_ == State::Blocked; }
    bool IsActing() const { return acting_; }
    bool IsWarning() const;

    // The choices. A mode outside the items has no condition and never acts.
    SwitchMode Mode() const { return mode_; }
    void SetMode(SwitchMode mode);
    // A condition of its own in place of the mode's.
    void SetCondition(std::unique_ptr<SwitchCondition> condition);
    PowerAction Action() const { return action_; }
    void SetAction(PowerAction action);
    // The upper clock: the time of day to act at.
    double Target() const { return target_; }
    void SetTarget(double value);
    // The lower clock: the countdown's length, and while the switch counts down, the time left.
    double Duration() const { return duration_; }
    void SetDuration(double value);
    const SwitchOptions& Options() const { return options_; }
    void SetOptions(const SwitchOptions& options);
    // The notification area's tip for the switch.
    const QString& Tip() const { return tip_; }

    // Refuses what could never act, then asks the system whether it would do the action; the
    // switch is active once the system has answered.
    void Arm();
    // Stops an active switch, then chooses the mode, the clock's value (a time of day, or the
    // duration) and the action, and arms.
    void ArmAs(SwitchMode mode, double clockValue, std::optional<PowerAction> action);
    // Arms the countdown with the playing track's remaining time, finishing that track. Nothing
    // while no track plays.
    void ArmAfterThisTrack();
    void Stop();
    // Stop, when the switch is active.
    void Cancel();
    // Moves the action the postponing minutes later; after the play list it becomes a countdown
    // of that length.
    void Postpone();
    // Every second, just after it turns: the clocks, the condition, the warning and the retries.
    void Tick();
    // The fade's own tick: the player's level for this moment.
    void FadeTick();
    // Whether the fade's own tick runs: only near the fade and during it.
    bool FollowsFade() const { return fadeTimer_.isActive(); }
    // The player wrapped from the last track of the list to the first.
    void NotePlayListFinished();
    bool PlayListFinished() const { return playListFinished_; }
    // The program ends: a warning left on the desktop would offer actions nobody answers.
    void Close();

    // While the warning runs, input on the desktop postpones the action as "Odložit" does,
    // when the options ask for it.
    void WatchPresence(IdleTime& idle);
    // The user's own input through the program (Play, the tray's items): the same as input on
    // the desktop.
    void NoteActivity();
    // No action starts while the computer sleeps; one whose time passed meanwhile is not done.
    void WatchSleep(SleepWatch& sleep);

    // A later start waits for the outcome of what it asked: answered once the arming is done
    // or refused, or by AnswerRequest. One that waited before is told it was replaced.
    void TakeRequest(std::shared_ptr<OutsideRequest> request);
    // Answers the waiting request, if any: with `refusal`, or as carried out.
    void AnswerRequest(const std::optional<QString>& refusal = std::nullopt);

  Q_SIGNALS:
    // The state or a choice changed: views show them again.
    void Changed();
    // Only the time left changed, as it does at every tick: views show the clocks again.
    void CountdownChanged();
    void TipChanged(const QString& tip);
    // Arming was refused: the user is told in a message box.
    void Refused(const QString& text);
    // Something the user must read, when no notification shows it.
    void Told(const QString& text);
    // An operation failed; its text for the general error report.
    void Failed(const QString& text);
    // The switch was armed: the choices are worth keeping.
    void ArmedNow();
    // The action will end the program by force: what it keeps must be saved now.
    void SessionEnding();

  private:
    void Guarded(const std::function<void()>& step);
    SwitchMoment Moment() const;
    // The condition counts down to a time of day, which the lower clock shows.
    bool CountsDown() const;
    void SetState(State state);
    void SetTip(const QString& tip);
    void CheckAction(PowerAction action);
    void ActionChecked(PowerAction action, PowerCheck answer);
    void RefuseArming(const QString& text);
    bool RequestGaveUp() const;
    void Activate(bool interactive);
    void ShowActive(State state);
    void CheckTimeReached();
    bool ActionComesNow();
    bool WaitingForTrack();
    void PerformAction();
    void PerformChosenAction();
    void EndFadeAtAction();
    void ActionAnswered(int attempt, PowerAction action, const PowerOutcome& outcome);
    void WaitForBlocker(const PowerOutcome& outcome);
    void WaitForRetry();
    void ReportBlocked(const QString& text, const QString& error);
    void ReportRefused(const QString& text, const QString& error);
    // A notification; without a server that shows it, the user is told in a box.
    void Tell(const Notice& notice);
    void FollowIdleReasons();
    void WarnBeforeAction();
    std::optional<QString> WarningBody();
    void ArmSleep();
    void StopSleep();
    // Starts the fade's own tick once the fade is near; far from it, the switch's tick looks.
    void FollowFade();
    bool FadeNear();
    void FollowPresence(bool warning);
    void PostponeForPresence();
    void GoingToSleep();
    void WokenUp();
    void KeepPlaceIfAsked();
    bool GraceApplies() const;
    bool StartGrace();
    void ShowCountdownTip();

    const Clock& clock_;
    Power& power_;
    Notifications& notifications_;
    SwitchPlayer& player_;
    LongTimeFormat longTime_;
    State state_ = State::Stopped;
    SwitchMode mode_ = SwitchMode::AtTime;
    std::unique_ptr<SwitchCondition> condition_;
    PowerAction action_ = PowerAction::ShutDown;
    double target_ = 0;
    double duration_ = 0;
    SwitchOptions options_;
    QString tip_ = QStringLiteral("Zastaveno");
    bool playListFinished_ = false;
    // The later start that waits for this arming's outcome.
    std::shared_ptr<OutsideRequest> request_;
    bool interactive_ = false;
    // Counts the requests and activations, so an answer about an earlier one is known as such.
    int attempt_ = 0;
    bool acting_ = false;
    bool armingAfterThisTrack_ = false;
    ActionRetry retry_;
    IdleInhibitors idle_;
    uint blockedNotice_ = 0;
    QString blockedText_;
    std::unique_ptr<ActionWarning> warning_;
    ActionTiming timing_;
    StreamFader fader_;
    // Runs near and during the fade, which is followed more often than the switch ticks.
    QTimer fadeTimer_;
    std::unique_ptr<Presence> presence_;
    // The music has stopped; the action waits for the options' minutes after it.
    bool inGrace_ = false;
    // The computer sleeps; when it went to sleep, and the days then left to the target.
    bool asleep_ = false;
    double sleptAt_ = 0;
    std::optional<double> leftAtSleep_;
};
