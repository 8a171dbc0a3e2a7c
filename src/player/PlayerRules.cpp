/*
 * Moves a track list's current index and its highlight together, wrapping at both ends, and turns
 * clicks, wheel angles, times and ratios into numbers and texts. The functions keep nothing
 * between calls: the place in the list lives in the TrackList given, and only WheelSteps carries a
 * remainder on. GoOnAfterBadEntry takes a path of its own only when no entry is current and a
 * following place is known; else it hands over to AdvanceToNextTrack.
 */
#include "player/PlayerRules.h"

#include <algorithm>

#include "platform/Error.h"
#include "playlist/TrackList.h"

namespace PlayerRules {

bool AdvanceToNextTrack(TrackList& tracks) {
    const int current = tracks.CurrentIndex();
    bool wrapped = false;
    if (tracks.Count() > 0 && current >= 0) {
        wrapped = current == tracks.Count() - 1;
        tracks.SetCurrentIndex(wrapped ? 0 : current + 1);
    } else if (current < 0) {
        tracks.SetCurrentIndex(0);
    }
    tracks.SetHighlight(tracks.CurrentIndex());
    return wrapped;
}

void StepToPreviousTrack(TrackList& tracks) {
    const int current = tracks.CurrentIndex();
    if (tracks.Count() > 0 && current >= 0) {
        tracks.SetCurrentIndex(current == 0 ? tracks.Count() - 1 : current - 1);
    }
    if (tracks.CurrentIndex() < 0) {
        tracks.SetCurrentIndex(0);
    }
    tracks.SetHighlight(tracks.CurrentIndex());
}

bool GoOnAfterBadEntry(TrackList& tracks) {
    const int place = tracks.FollowingPlace();
    if (tracks.CurrentIndex() >= 0 || place < 0 || tracks.Count() == 0) {
        return AdvanceToNextTrack(tracks);
    }
    // A place of 4 in a list of 4 entries lies past the end, so play wraps to 0 and the result is
    // true.
    const bool wrapped = place >= tracks.Count();
    tracks.SetCurrentIndex(wrapped ? 0 : place);
    tracks.SetHighlight(tracks.CurrentIndex());
    return wrapped;
}

qint64 SeekTarget(qint64 length, int x, int width) {
    if (width <= 0) {
        return 0;
    }
    return static_cast<qint64>(double(length) * std::clamp(x, 0, width) / width);
}

int WheelSteps::Turn(int angleDelta) {
    constexpr int kNotch = 120;
    // With 3 steps per notch, a turn of 30 makes 90: no step, 90 kept. Another 30 makes 180: one
    // step, 60 kept. Division cuts toward zero and the remainder keeps its sign, so downward turns
    // add up alike.
    const int total = rest_ + angleDelta * stepsPerNotch_;
    rest_ = total % kNotch;
    return total / kNotch;
}

QString TitleText(const QString& fileName, bool recovered) {
    // The added mark counts for RotateTitle: a recovered name of 28 characters becomes 31 long and
    // turns.
    return recovered || fileName.size() > kTitleWidth ? fileName + QStringLiteral(" * ") : fileName;
}

bool RotateTitle(QString& title) {
    if (title.size() <= kTitleWidth) {
        return false;
    }
    title = title.mid(1) + title.front();
    return true;
}

QString TimeText(qint64 ms, bool remaining) {
    const qint64 seconds = ms / 1000;
    const qint64 minutes = seconds / 60;
    const QString text = QStringLiteral("%1:%2 ")
                             .arg(minutes, 2, 10, QLatin1Char('0'))
                             .arg(seconds - 60 * minutes, 2, 10, QLatin1Char('0'));
    return remaining ? QStringLiteral("- ") + text : text;
}

QString PercentText(qint64 value, qint64 maximum) {
    if (maximum == 0) {
        throw AppError(QStringLiteral("Invalid floating point operation"));
    }
    // The cast cuts instead of rounding: 2 of 3 gives 66%.
    return QString::number(static_cast<qint64>(static_cast<double>(value) / maximum * 100)) +
           QLatin1Char('%');
}

}  // namespace PlayerRules
