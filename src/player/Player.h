#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "platform/MediaPlayer.h"
#include "platform/VolumeWorker.h"
#include "player/PlayerRules.h"
#include "playlist/TrackPlayer.h"
#include "scheduler/SwitchPlayer.h"

class LeftOffPlace;
class TrackList;
class Volume;

enum class PlayerState {
    Stopped,
    // On its way to playing: what the user asked for.
    Opening,
    Playing,
    Paused,
};

// The player of the track list: which track plays, where, how loud, and what comes after it. It
// owns the media engine and follows the playing track once a second; the windows, the desktop's
// media controls and the switch all ask it and listen to it.
//
// After Stop a move to another place plays the file on while the player still counts as stopped,
// as its window has always shown it.
class Player : public QObject, public TrackPlayer, public SwitchPlayer {
    Q_OBJECT

  public:
    // The loudest level of SetVolumeLevel().
    static constexpr int kLoudest = 255;

    // Plays `tracks`, which must outlive it, to `output`; sets the system's volume through
    // `volume`.
    Player(TrackList& tracks, Volume& volume, MediaOutput output = MediaOutput::System);
    ~Player() override;

    // What removes the entries that cannot be played, run before a recovery goes on.
    void SetListCheck(std::function<void()> check) { listCheck_ = std::move(check); }
    // Where the music stopped for the night is kept; the next Play of that track goes on there,
    // and any other track, or Stop, forgets it.
    void KeepLeftOffIn(LeftOffPlace* place) { leftOff_ = place; }

    PlayerState State() const;
    bool IsPlaying() override { return state_ == PlayerState::Playing; }
    bool IsPaused() const { return state_ == PlayerState::Paused; }
    // A track plays, is paused, opens to play, or plays on after Stop.
    bool TrackLoaded() override { return follow_.isActive() || engine_.IsOpening(); }
    bool IsOpen() const { return engine_.IsOpen(); }
    // The file the engine was given last, as the user reads it and as the file system has it.
    QString FileName() const { return engine_.FileName(); }
    QByteArray NativeFileName() const { return engine_.NativeFileName(); }
    // Counts the openings of a track: every track played, or played again, gets a new number.
    int TrackSerial() const { return trackSerial_; }
    // The track playing now was reached by skipping entries that would not play.
    bool Recovering() const { return recovering_; }
    qint64 Position() { return engine_.IsOpen() ? engine_.Position() : 0; }
    // The open track's length in milliseconds; 0 with nothing open or while it is not known.
    qint64 KnownLength();
    // The engine, for tests and measurements.
    MediaPlayer& Engine() { return engine_; }

    // What the buttons do.
    void PlayCurrentTrack();
    // Play: resumes a pause, else plays the highlighted entry (the first when none is).
    void Play();
    // Play, where playing goes on undisturbed and an empty list asks for nothing.
    void PlayUnlessPlaying();
    // Pauses while playing; resumes a pause.
    void Pause();
    void Stop();
    void Next();
    void Previous();
    // Moves the open track to `ms` as a click on the bar does; the track plays on from there
    // unless it is paused.
    void MoveToPosition(qint64 ms);
    // Plays entry `index` of the list.
    void PlayEntry(int index);
    // One look at the playing track: the end, a lost sound output, a file gone.
    void Follow();
    // The program ends: no more looks, so nothing moves on to another track meanwhile.
    void StopFollowing() { follow_.stop(); }

    int VolumeLevel() const { return volume_; }
    // Sets the system's volume to `level` of kLoudest when it is another level than the last.
    // The system is set off the main thread.
    void SetVolumeLevel(int level);
    // Asks the system's level, off the main thread; once it answers, a level other than silence
    // is taken and written back, for both channels, unless a level was set meanwhile.
    void ReadVolume();
    // The system has answered ReadVolume.
    bool VolumeRead() const { return volumeRead_; }
    // Until the system's volume has been set as asked so far.
    void WaitForVolume() { volumeWorker_.Wait(); }

    // TrackPlayer.
    QByteArray PlayerFile() const override;
    bool LookAtPlayingFile(const QByteArray& path, const std::function<void()>& look) override;
    void ReopenPlayingFile() override;
    void AdvanceToNextTrack() override;
    void StepToPreviousTrack() override;

    // SwitchPlayer.
    TrackNow PlayingTrack() override;
    bool LastTrackEndsWithin(int seconds) override;
    double StreamVolume() override { return engine_.StreamVolume(); }
    void SetStreamVolume(double volume) override { engine_.SetStreamVolume(volume); }
    void StopPlaying() override;
    void KeepPlace() override;
    void ResumePlaying() override;

  Q_SIGNALS:
    void Opening();
    void Playing();
    void Paused();
    void Stopped();
    // The playing track has played to its end; the next one opens.
    void Ended();
    // Another track was opened, the open one closed, or its length became known.
    void TrackChanged();
    // The open track was moved to `ms` other than by playing on.
    void Seeked(qint64 ms);
    // Once a second while a track is loaded.
    void Followed();
    void VolumeChanged(int level);
    // The list was played to its end: the player wrapped from the last track to the first.
    void PlaylistFinished();
    // The user asked to play or pause, which tells that someone is awake.
    void PlayAsked();
    // A track went on at `ms`, where it had stopped for the night.
    void ResumedFrom(qint64 ms);
    // A recovery renumbered the list after its check had removed entries.
    void ListRenumbered();
    // The media system failed; `text` says why, for the user.
    void Failed(const QString& text);

  private:
    void Guarded(const std::function<void()>& step);
    void Reporting(const std::function<void()>& step);
    bool OpenCurrentTrack();
    void TrackOpened();
    void TrackFailed(const QString& text, bool outputLost);
    bool RecoverFromFailure();
    void OutputLost();
    void ComeToRest();
    void ResumeWherePaused();
    void TrackEnded();
    void PlayChosen();
    void PlayFromHere();
    void StandStill();
    void HaltTrack();
    void GoOnWhereLeftOff(const QByteArray& path);
    bool TrackUnreadable();
    void Announce();
    void AnnounceState(PlayerState state);

    TrackList& tracks_;
    MediaPlayer engine_;
    QTimer follow_;
    std::function<void()> listCheck_;
    PlayerState state_ = PlayerState::Stopped;
    int trackSerial_ = 0;
    // Silent until the system's level is read, as the volume bar starts.
    int volume_ = 0;
    bool volumeRead_ = false;
    bool volumeSetBeforeRead_ = false;
    VolumeWorker volumeWorker_;
    // The paths a recovery chain has tried, and whether one runs.
    QList<QByteArray> tried_;
    bool recovering_ = false;
    // Where the track opening now starts instead of at 0, and whether that is where it stopped
    // for the night.
    std::optional<qint64> resumeAt_;
    bool resumingLeftOff_ = false;
    LeftOffPlace* leftOff_ = nullptr;
    PlayerRules::ResumePlace paused_;
    // What was announced last.
    struct AnnouncedTrack {
        int serial = 0;
        bool open = false;
        qint64 length = 0;
        // An estimated length moves by some milliseconds as more of the file is read: it counts
        // as another once it is learnt, lost or has moved by a second.
        bool SameAs(const AnnouncedTrack& other) const {
            return serial == other.serial && open == other.open &&
                   (length > 0) == (other.length > 0) && std::abs(length - other.length) < 1000;
        }
    } announcedTrack_;
    PlayerState announcedState_ = PlayerState::Stopped;
    bool stopTold_ = false;
};
