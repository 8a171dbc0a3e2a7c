#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Clock;
class Notifications;

// The program's own window for the warning, where the desktop shows no notifications with
// actions.
class WarningWindow {
  public:
    virtual ~WarningWindow() = default;
    // Shows the window with `text`, or brings the shown one up to date.
    virtual void ShowWarning(const QString& text, const QString& postponeLabel) = 0;
    virtual void HideWarning() = 0;

    // Its two buttons, and the user closing it.
    std::function<void()> OnCancel;
    std::function<void()> OnPostpone;
    std::function<void()> OnDismiss;
};

// The warning before the switch acts: one notification of the desktop with the actions "zrusit"
// and "odlozit", brought up to date in place at most once a second, or the program's own window
// where the desktop has no such notifications. When the notification server leaves or fails to
// bring the notification up to date, the warning carries on in the own window at once, and goes
// back to a notification once a server that shows one comes. A warning the user closed stays
// closed until the next one; only the actions of the warning shown now count.
class ActionWarning : public QObject {
    Q_OBJECT

  public:
    ActionWarning(const Clock& clock, Notifications& notifications, WarningWindow& window);

    // Shows the warning with `body`, or brings the shown one up to date.
    void Show(const QString& body, const QString& postponeLabel);
    // Takes the warning away; the next Show starts a new one.
    void Close();
    bool Shown() const { return where_ != Where::None; }

  Q_SIGNALS:
    void CancelChosen();
    void PostponeChosen();

  private:
    enum class Where { None, Asking, Notification, Window, Dismissed };

    bool SecondPassedSince(double then) const;
    void Notify(uint replaces);
    void Answered(int warning, int ask, uint id);
    void CarryOnInWindow();
    void ServerLeft();
    void ServerArrived();
    void ActionInvoked(uint id, const QString& key);
    void Closed(uint id);
    void WindowDismissed();

    const Clock& clock_;
    Notifications& notifications_;
    WarningWindow& window_;
    Where where_ = Where::None;
    // Counts the warnings, so an answer about an earlier one is known as such.
    int warning_ = 0;
    // Numbers the requests to show or update; answers to those below `since_` were meant for a
    // server that has left or a notification that was given up, and count for nothing.
    int asked_ = 0;
    int since_ = 1;
    uint id_ = 0;
    QString body_;
    QString postponeLabel_;
    QString sentBody_;
    double sentAt_ = 0;
    // When a server came while the own window warns.
    std::optional<double> serverCameAt_;
};
