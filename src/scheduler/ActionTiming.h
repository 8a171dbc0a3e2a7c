#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "scheduler/SwitchOptions.h"

class Clock;

// The player's track as the switch sees it at one moment.
struct TrackNow {
    // Playing; paused or stopped is not.
    bool playing = false;
    QByteArray file;
    qint64 positionMs = 0;
    // 0 while the length is not known.
    qint64 lengthMs = 0;
    bool ended = false;
};

// The level of a stream fading out, 0 (silent) to 1 (untouched), with `secondsLeft` of a fade of
// `fadeSeconds` left: an even fall of loudness as it is heard, which runs with the cube of the
// time left, not in a straight line.
double FadeLevel(double secondsLeft, int fadeSeconds);

// When the action of a time-of-day or countdown switch comes and how loud the player is on the
// way there. Finishing the track, the action waits for the end of the track that plays when the
// time comes, at most the options' limit, and the fade is timed to end with it.
class ActionTiming {
  public:
    explicit ActionTiming(const Clock& clock) : clock_(clock) {}

    // A new activation. `finishThisTrack` finishes `playing` even when the options do not ask for
    // it, and only that track: one that follows it is not waited for.
    void Arm(const SwitchOptions& options, const TrackNow& playing, bool finishThisTrack = false);
    // Forgets the wait (the action was moved later); the options stay.
    void CancelWait();

    // The switch's time has come. True when the action is to come now, false when it waits for
    // the track.
    bool TimeCame(const TrackNow& track);
    bool Waiting() const { return waiting_; }
    // While waiting: whether the waited track has ended or given way to another, or the limit
    // has passed.
    bool WaitOver(const TrackNow& track);

    // The player's level with `remaining` days left until the target's time of day.
    double Level(double remaining, const TrackNow& track);
    // Seconds until the fade begins (negative once it has); infinite while nothing is to fade.
    double SecondsBeforeFade(double remaining, const TrackNow& track);

  private:
    bool Finishes() const { return options_.finishTrack || finishThisTrack_; }
    bool WouldWait(const TrackNow& track) const;
    bool StillPlaying(const TrackNow& track, const QByteArray& file, qint64 since) const;
    // Seconds left until the fade's end; none while nothing is to fade.
    std::optional<double> FadeLeft(double remaining, const TrackNow& track);
    double SecondsToTarget(double remaining);
    double SecondsToLimit() const;
    static std::optional<double> SecondsOfTrack(const TrackNow& track);

    const Clock& clock_;
    SwitchOptions options_;
    bool finishThisTrack_ = false;
    QByteArray armedFile_;
    qint64 armedPosition_ = 0;
    double lastToTarget_ = -1;
    bool waiting_ = false;
    double waitLimit_ = 0;
    QByteArray waitedFile_;
    qint64 waitedPosition_ = 0;
};

// Lowers the player's own stream from where it stood and puts it back there: the user's own
// volume of the stream is the base of the fade.
class StreamFader {
  public:
    StreamFader(std::function<double()> get, std::function<void(double)> set)
        : get_(std::move(get)), set_(std::move(set)) {}

    // A level below 1 lowers the stream to that part of the base, taken at the first such
    // level; 1 puts it back.
    void Apply(double level);
    // Puts the stream back where it stood before the fade; nothing when it is not faded.
    void Restore();
    bool Fading() const { return base_.has_value(); }

  private:
    std::function<double()> get_;
    std::function<void(double)> set_;
    std::optional<double> base_;
};
