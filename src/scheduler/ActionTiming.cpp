/*
 * Works out when a timed action comes and how loud the player is on the way there. Arm notes the
 * options and the playing track; at the target TimeCame lets the action through or starts a wait,
 * which WaitOver then checks until it ends. Level and SecondsBeforeFade share FadeLeft, which
 * remembers the last time to the target between calls. StreamFader turns a level into a volume of
 * the stream.
 */
#include "scheduler/ActionTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Clock.h"
#include "scheduler/TimeValue.h"

namespace {

constexpr double kSecondsPerDay = 86400;
// A target a few seconds past looks, in the remaining time of day, almost a day away.
constexpr double kJustPassed = 5;

}  // namespace

double FadeLevel(double secondsLeft, int fadeSeconds) {
    if (fadeSeconds <= 0 || secondsLeft >= fadeSeconds) {
        return 1;
    }
    if (secondsLeft <= 0) {
        return 0;
    }
    // With 15 of 30 seconds left the level is 0.5 cubed, 0.125.
    const double part = secondsLeft / fadeSeconds;
    return part * part * part;
}

void ActionTiming::Arm(const SwitchOptions& options, const TrackNow& playing,
                       bool finishThisTrack) {
    options_ = options;
    // With nothing playing at arming there is no track to finish, so the wish is dropped.
    finishThisTrack_ = finishThisTrack && playing.playing;
    armedFile_ = playing.file;
    armedPosition_ = playing.positionMs;
    // Below zero means no reading yet; an old one could make a new target almost a day off look
    // just passed.
    lastToTarget_ = -1;
    waiting_ = false;
}

void ActionTiming::CancelWait() {
    waiting_ = false;
    lastToTarget_ = -1;
}

bool ActionTiming::WouldWait(const TrackNow& track) const {
    if (!Finishes() || !track.playing || track.ended) {
        return false;
    }
    // Armed for the end of one track, the action does not wait for the next.
    return options_.finishTrack || StillPlaying(track, armedFile_, armedPosition_);
}

bool ActionTiming::TimeCame(const TrackNow& track) {
    if (!WouldWait(track)) {
        return true;
    }
    waiting_ = true;
    waitLimit_ = clock_.Now() + options_.finishTrackMaxMinutes * TimeValue::kMinute;
    waitedFile_ = track.file;
    waitedPosition_ = track.positionMs;
    return false;
}

bool ActionTiming::WaitOver(const TrackNow& track) {
    // Rounded to whole milliseconds, as fractions of a day do not add up exactly.
    if (std::llround(SecondsToLimit() * 1000) <= 0 ||
        !StillPlaying(track, waitedFile_, waitedPosition_)) {
        return true;
    }
    // The mark moves along, so a jump back to any earlier place ends the wait.
    waitedPosition_ = track.positionMs;
    return false;
}

// The same file further on: a track played again from its start is another playing.
bool ActionTiming::StillPlaying(const TrackNow& track, const QByteArray& file, qint64 since) const {
    return track.playing && !track.ended && track.file == file && track.positionMs >= since;
}

double ActionTiming::Level(double remaining, const TrackNow& track) {
    const std::optional<double> left = FadeLeft(remaining, track);
    return left ? FadeLevel(*left, options_.fadeSeconds) : 1;
}

double ActionTiming::SecondsBeforeFade(double remaining, const TrackNow& track) {
    const std::optional<double> left = FadeLeft(remaining, track);
    return left ? *left - options_.fadeSeconds : std::numeric_limits<double>::infinity();
}

std::optional<double> ActionTiming::FadeLeft(double remaining, const TrackNow& track) {
    if (!track.playing || options_.fadeSeconds <= 0) {
        return std::nullopt;
    }
    const std::optional<double> trackLeft = SecondsOfTrack(track);
    double left = 0;
    if (waiting_) {
        left = std::min(SecondsToLimit(), trackLeft.value_or(SecondsToLimit()));
    } else {
        const double toTarget = SecondsToTarget(remaining);
        left = toTarget;
        if (WouldWait(track)) {
            // A track of unknown length may last until the limit.
            const double limit = toTarget + options_.finishTrackMaxMinutes * 60.0;
            const double untilEnd = trackLeft.value_or(limit);
            // With the target in 60 s, the track's end in 200 s and a limit of 2 minutes, the fade
            // ends at min(200, 180) = 180 s. A track that ends before the target leaves the fade
            // ending at the target.
            if (untilEnd > toTarget) {
                left = std::min(untilEnd, limit);
            }
        }
    }
    return left;
}

double ActionTiming::SecondsToTarget(double remaining) {
    double seconds = remaining * kSecondsPerDay;
    // After a reading of 2 s, one of 86399 s means the target has just passed and counts as 0.
    if (lastToTarget_ >= 0 && lastToTarget_ < kJustPassed &&
        seconds > kSecondsPerDay - kJustPassed) {
        seconds = 0;
    }
    lastToTarget_ = seconds;
    return seconds;
}

double ActionTiming::SecondsToLimit() const {
    return (waitLimit_ - clock_.Now()) * kSecondsPerDay;
}

std::optional<double> ActionTiming::SecondsOfTrack(const TrackNow& track) {
    if (track.lengthMs <= 0) {
        return std::nullopt;
    }
    return std::max<qint64>(0, track.lengthMs - track.positionMs) / 1000.0;
}

void StreamFader::Apply(double level) {
    if (level >= 1) {
        Restore();
        return;
    }
    // Read once per fade: a later reading would be the lowered volume, and the fade would
    // compound.
    if (!base_) {
        base_ = get_();
    }
    set_(*base_ * std::max(0.0, level));
}

void StreamFader::Restore() {
    if (base_) {
        set_(*base_);
        base_.reset();
    }
}
