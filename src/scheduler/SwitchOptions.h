#pragma once

#include <QByteArray>

class IniFile;

// The user's choices of how the switch comes: kept in the settings file beside the mode and the
// action, chosen in the options dialog.
struct SwitchOptions {
    struct Range {
        int low;
        int high;
    };
    static constexpr Range kWarning{0, 600};
    static constexpr Range kPostpone{1, 120};
    static constexpr Range kFade{0, 300};
    static constexpr Range kFinishMax{1, 180};
    static constexpr Range kGrace{0, 60};

    // Seconds of warning before the action; 0 warns not at all.
    int warningSeconds = 60;
    // Minutes a postponement moves the action.
    int postponeMinutes = 10;
    // Seconds over which the player's stream falls silent before the action; 0 cuts it off.
    int fadeSeconds = 30;
    // The action waits for the end of the track that plays when the time comes...
    bool finishTrack = false;
    // ...but never longer than this many minutes.
    int finishTrackMaxMinutes = 15;
    // Input on the desktop during the warning postpones the action, as "Odložit" does.
    bool activityPostpones = true;
    // Minutes between the music's stop and the action; 0 acts when the music stops.
    int graceMinutes = 0;
    // The next Play of the track the switch stopped goes on where it stopped.
    bool resumeWhereStopped = true;

    // Missing or unreadable values give the defaults; out-of-range ones are taken to the range.
    static SwitchOptions Read(const IniFile& ini, const QByteArray& section);
    // Throws AppError as IniFile does.
    void Write(IniFile& ini, const QByteArray& section) const;

    SwitchOptions Clamped() const;
    bool operator==(const SwitchOptions&) const = default;
};
