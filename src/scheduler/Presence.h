#pragma once

#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <optional>

class Clock;
class IdleTime;

// Whether someone is at the computer while the switch warns: input on the desktop since the watch
// began shows as an idle time shorter than the watch. The desktop is asked at most once a second,
// and again only once it has answered.
class Presence : public QObject {
    Q_OBJECT

  public:
    Presence(const Clock& clock, IdleTime& idle);

    // Starts watching from now; a watch that runs goes on.
    void Watch();
    void StopWatching();
    bool Watching() const { return since_.has_value(); }

  Q_SIGNALS:
    // Input came since the watch began; the watch ends.
    void Noticed();

  private:
    void Ask();
    void Answered(int watch, std::optional<qint64> idleMs);

    const Clock& clock_;
    IdleTime& idle_;
    QTimer poll_;
    std::optional<double> since_;
    bool asking_ = false;
    // Counts the watches, so an answer about an ended one is known as such.
    int watch_ = 0;
};
