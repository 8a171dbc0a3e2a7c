#pragma once

#include <QByteArray>
#include <functional>

// The player of the track list, as the windows over the list use it. They step through the list
// with its rules, and they reach the file it has loaded only through it, so that it never loses
// its place.
class TrackPlayer {
  public:
    virtual ~TrackPlayer() = default;

    // The file the player was last given; it stays after the player has closed it. Empty when it
    // was given none.
    virtual QByteArray PlayerFile() const = 0;

    // Looks at the playing file: when `path` is the file the player has open, the player lets go
    // of it while `look` runs and then plays it on from the same place; true. Any other path:
    // false, and `look` does not run. `path` is the list's current entry: when the file no
    // longer opens, the player's recovery moves on from there.
    virtual bool LookAtPlayingFile(const QByteArray& path, const std::function<void()>& look) = 0;

    // Opens the player's file again when the file check comes to it and plays it on from where
    // it was. Throws AppError when it no longer opens.
    virtual void ReopenPlayingFile() = 0;

    // One entry on, wrapping from the last to the first, which finishes the list.
    virtual void AdvanceToNextTrack() = 0;
    // One entry back, wrapping from the first to the last.
    virtual void StepToPreviousTrack() = 0;
};
