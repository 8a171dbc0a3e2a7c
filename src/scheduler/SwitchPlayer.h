#pragma once

#include "scheduler/ActionTiming.h"

// What the switch asks of the player: the track as it plays now, the loudness of the player's
// own stream for the fade, and a stop before the action.
class SwitchPlayer {
  public:
    virtual ~SwitchPlayer() = default;

    // The track at this moment; empty while none is loaded.
    virtual TrackNow PlayingTrack() = 0;
    // A track plays, is paused, or opens to play.
    virtual bool TrackLoaded() = 0;
    virtual bool IsPlaying() = 0;
    // The last track of the list plays and ends within `seconds`; a track whose length is not
    // known yet counts from its start.
    virtual bool LastTrackEndsWithin(int seconds) = 0;
    virtual double StreamVolume() = 0;
    virtual void SetStreamVolume(double volume) = 0;
    // Stops as the Stop button does, keeping where the music was.
    virtual void StopPlaying() = 0;
    // Keeps where the music is now, for the next Play of this track to go on there.
    virtual void KeepPlace() = 0;
    // Plays on from where StopPlaying() stopped.
    virtual void ResumePlaying() = 0;
};
