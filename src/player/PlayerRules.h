#pragma once

#include <QString>
#include <optional>
#include <utility>

class TrackList;

// The player's rules that need no window: stepping through the list, the title and the
// time and percentage texts.
namespace PlayerRules {

// One entry on, wrapping from the last to the first; ListB's index follows. True when it wrapped.
bool AdvanceToNextTrack(TrackList& tracks);
// One entry back, wrapping from the first to the last; ListB's index follows.
void StepToPreviousTrack(TrackList& tracks);

// Where play goes on once a bad entry has been dealt with. A bad entry still in the list is
// stepped over like any other; a removed one is followed by the entry that came after it, or,
// when it was the last, by the first, which finishes the list (true).
bool GoOnAfterBadEntry(TrackList& tracks);

// The place in a track of `length` ms that a click `x` pixels into a bar `width` pixels wide
// points at.
qint64 SeekTarget(qint64 length, int x, int width);

// Where a paused track goes on: where it was paused, or where a click on the bar has moved it
// since. The bar cannot tell by itself: it stands at the start while the length is not known.
class ResumePlace {
  public:
    void Pause(qint64 position) { place_ = position; }
    // A click on the bar; counts only while paused.
    void Move(qint64 position) {
        if (place_) {
            place_ = position;
        }
    }
    // The place to go on from, `fallback` when nothing was kept; forgotten once taken.
    qint64 Take(qint64 fallback) { return std::exchange(place_, std::nullopt).value_or(fallback); }
    void Forget() { place_.reset(); }

  private:
    std::optional<qint64> place_;
};

// Turns of the mouse wheel as steps of the volume: up (a positive angle) is louder. A notch is
// 120; the parts of a notch that fine wheels and touch pads send add up to whole steps.
class WheelSteps {
  public:
    explicit WheelSteps(int stepsPerNotch) : stepsPerNotch_(stepsPerNotch) {}
    int Turn(int angleDelta);

  private:
    int stepsPerNotch_;
    int rest_ = 0;
};

// The title of a track: its file name, with " * " after it when longer than 30 characters or
// when the track was reached through a recovery.
QString TitleText(const QString& fileName, bool recovered);
// Moves the first character of a title longer than 30 characters to its end; false for a title
// that stays as it is.
bool RotateTitle(QString& title);

// "mm:ss " of a time in milliseconds, or "- mm:ss " for a remaining time.
QString TimeText(qint64 ms, bool remaining);
// The whole part of value / maximum * 100 followed by "%"; throws AppError for a maximum of 0.
QString PercentText(qint64 value, qint64 maximum);

constexpr int kTitleWidth = 30;

}  // namespace PlayerRules
