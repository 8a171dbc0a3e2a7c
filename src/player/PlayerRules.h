#pragma once

#include <QString>

class TrackList;

// The player's rules that need no window: stepping through the list, the title and the
// time and percentage texts.
namespace PlayerRules {

// One entry on, wrapping from the last to the first; ListB's index follows. True when it wrapped.
bool AdvanceToNextTrack(TrackList& tracks);
// One entry back, wrapping from the first to the last; ListB's index follows.
void StepToPreviousTrack(TrackList& tracks);

// The title of a track: its file name, with " * " after it when longer than 30 characters or
// when the track was reached through a recovery.
QString TitleText(const QString& fileName, bool recovered);
// Moves the first character of a title longer than 30 characters to its end.
void RotateTitle(QString& title);

// "mm:ss " of a time in milliseconds, or "- mm:ss " for a remaining time.
QString TimeText(qint64 ms, bool remaining);
// The whole part of value / maximum * 100 followed by "%"; throws AppError for a maximum of 0.
QString PercentText(qint64 value, qint64 maximum);

constexpr int kTitleWidth = 30;

}  // namespace PlayerRules
