#include "player/Player.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/Volume.h"
#include "player/LeftOffPlace.h"
#include "playlist/TrackList.h"

Player::Player(TrackList& tracks, class Volume& volume, MediaOutput output)
    : tracks_(tracks), engine_(output), volumeWorker_(volume) {
    follow_.setInterval(1000);
    connect(&follow_, &QTimer::timeout, this, [this] { Reporting([this] { Follow(); }); });
    connect(&engine_, &MediaPlayer::Opened, this, &Player::TrackOpened);
    connect(&engine_, &MediaPlayer::OpenFailed, this, &Player::TrackFailed);
}

Player::~Player() = default;

PlayerState Player::State() const {
    return engine_.IsOpening() ? PlayerState::Opening : state_;
}

void Player::PlayCurrentTrack() {
    tried_.clear();
    recovering_ = false;
    resumeAt_.reset();
    paused_.Forget();
    Guarded([this] { OpenCurrentTrack(); });
}

// Runs a step of the player; a media system that cannot be used is not a fact about the files:
// the list stays whole and the user is told once.
void Player::Guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const MediaSystemError& error) {
        ComeToRest();
        Announce();
        Q_EMIT Failed(error.Text());
        return;
    }
    Announce();
}

// Starts opening the current entry; TrackOpened() or TrackFailed() follows. `tried_` holds the
// paths a recovery chain has attempted, so that an entry that fails when played but opens in the
// check cannot keep the chain going. False when there is nothing left to try.
bool Player::OpenCurrentTrack() {
    StandStill();
    if (tracks_.Count() == 0) {
        return false;
    }
    const int current = tracks_.CurrentIndex();
    if (current < 0 || current >= tracks_.Count()) {
        return RecoverFromFailure();  // the entry played last has left the list
    }
    const QByteArray path = tracks_.Path(current);
    if (tried_.contains(path)) {
        return false;
    }
    tried_ << path;
    GoOnWhereLeftOff(path);
    engine_.SetNativeFileName(path);
    tracks_.Select(TrackList::ListA, current);
    engine_.BeginOpen();
    return true;
}

void Player::TrackOpened() {
    ++trackSerial_;
    Reporting([this] {
        const std::optional<qint64> resume = std::exchange(resumeAt_, std::nullopt);
        if (resume) {
            engine_.SetPosition(*resume);
        }
        PlayFromHere();
        if (resume) {
            Q_EMIT Seeked(*resume);
        }
        if (resume && std::exchange(resumingLeftOff_, false)) {
            leftOff_->Forget();
            Q_EMIT ResumedFrom(*resume);
        }
    });
}

// The track that stopped for the night goes on a little before the place; any other forgets it.
void Player::GoOnWhereLeftOff(const QByteArray& path) {
    resumingLeftOff_ = false;
    if (leftOff_ == nullptr) {
        return;
    }
    if (const std::optional<qint64> start = leftOff_->StartOf(path)) {
        resumeAt_ = *start;
        resumingLeftOff_ = true;
    } else {
        leftOff_->Forget();
    }
}

void Player::TrackFailed(const QString& text, bool outputLost) {
    Reporting([&] {
        if (outputLost) {
            throw MediaSystemError(text);
        }
        RecoverFromFailure();
    });
}

// A step the event loop runs: its failures are told, as a button's would be.
void Player::Reporting(const std::function<void()>& step) {
    try {
        Guarded(step);
    } catch (const AppError& error) {
        Q_EMIT Failed(error.Text());
    }
}

// The check removes what cannot be played, then the track after the bad one is tried; with none
// left to try the player comes to rest. The list shows at once what the check left.
bool Player::RecoverFromFailure() {
    recovering_ = true;
    resumeAt_.reset();
    const int before = tracks_.Count();
    if (listCheck_) {
        listCheck_();
    }
    if (tracks_.Count() != before || tracks_.CurrentIndex() < 0) {
        tracks_.RenumberList();
        Q_EMIT ListRenumbered();
    }
    if (PlayerRules::GoOnAfterBadEntry(tracks_)) {
        Q_EMIT PlaylistFinished();
    }
    if (OpenCurrentTrack()) {
        return true;
    }
    ComeToRest();
    return false;
}

// The sound output went away under the playing track: the player stands still, the list as it
// is, until Play is pressed again.
void Player::OutputLost() {
    const QString text = engine_.LastFailure();
    ComeToRest();
    Announce();
    Q_EMIT Failed(text);
}

// Nothing could be played: idle, with nothing open.
void Player::ComeToRest() {
    StandStill();
    stopTold_ = true;
    engine_.Close();
}

void Player::AdvanceToNextTrack() {
    if (PlayerRules::AdvanceToNextTrack(tracks_)) {
        Q_EMIT PlaylistFinished();
    }
}

void Player::StepToPreviousTrack() {
    PlayerRules::StepToPreviousTrack(tracks_);
}

void Player::Follow() {
    if (engine_.OutputLost()) {
        OutputLost();
        return;
    }
    if (TrackUnreadable()) {
        return;
    }
    Q_EMIT Followed();
    // The end is the media system's end of the stream: a position at a length that is only an
    // estimate, or not known at all, is no end. After a recovery that came to rest nothing is
    // open and there is no end to look for.
    if (TrackLoaded() && engine_.Ended()) {
        TrackEnded();
    }
    Announce();
}

// The track can no longer be read. The list keeps no mark of the playing entry, but the
// highlight stands on it until the user picks another (every step of the player moves the
// highlight along), so the highlighted entry is the one to leave both lists. With no current
// entry left, the replay runs the recovery: the check, then the first track.
bool Player::TrackUnreadable() {
    try {
        engine_.Length();
        return false;
    } catch (const AppError&) {
        tracks_.SyncSelection();
        tracks_.DeleteSelectedPair();
        PlayCurrentTrack();
        return true;
    }
}

void Player::TrackEnded() {
    StandStill();
    engine_.Close();
    Q_EMIT Ended();
    AdvanceToNextTrack();
    PlayCurrentTrack();
}

void Player::Play() {
    Q_EMIT PlayAsked();
    PlayChosen();
}

void Player::PlayChosen() {
    if (IsPaused()) {
        ResumeWherePaused();
        return;
    }
    if (tracks_.Highlight() < 0) {
        tracks_.SetHighlight(0);
        tracks_.SetCurrentIndex(tracks_.Highlight());
    }
    PlayCurrentTrack();
}

void Player::PlayUnlessPlaying() {
    Q_EMIT PlayAsked();
    const PlayerState state = State();
    if (state != PlayerState::Playing && state != PlayerState::Opening && tracks_.Count() > 0) {
        PlayChosen();
    }
}

// A resume does not ask the engine to play on: it starts again at the place kept at the pause.
void Player::ResumeWherePaused() {
    const qint64 place = paused_.Take(std::clamp<qint64>(Position(), 0, KnownLength()));
    state_ = PlayerState::Playing;
    Guarded([&] {
        engine_.SetPosition(place);
        engine_.Play();
    });
    Q_EMIT Seeked(place);
}

void Player::Pause() {
    Q_EMIT PlayAsked();
    if (state_ == PlayerState::Playing && TrackLoaded()) {
        paused_.Pause(engine_.Position());
        engine_.Pause();
        state_ = PlayerState::Paused;
        Announce();
    } else if (IsPaused()) {
        ResumeWherePaused();
    }
}

void Player::Stop() {
    if (leftOff_ != nullptr) {
        leftOff_->Forget();
    }
    HaltTrack();
}

void Player::StopPlaying() {
    HaltTrack();
}

void Player::KeepPlace() {
    if (leftOff_ != nullptr && TrackLoaded() && engine_.IsOpen()) {
        leftOff_->Remember(engine_.NativeFileName(), engine_.Position());
    }
}

void Player::ResumePlaying() {
    if (!engine_.IsOpen() || TrackLoaded()) {
        return;
    }
    Guarded([this] { PlayFromHere(); });
}

void Player::PlayFromHere() {
    engine_.Play();
    follow_.start();
    state_ = PlayerState::Playing;
}

// The track stands; nothing follows it.
void Player::StandStill() {
    follow_.stop();
    state_ = PlayerState::Stopped;
}

void Player::HaltTrack() {
    if (engine_.IsOpening()) {
        ComeToRest();
        Announce();
        return;
    }
    if (!TrackLoaded()) {
        return;
    }
    engine_.Stop();
    StandStill();
    stopTold_ = true;
    Announce();
}

void Player::Next() {
    AdvanceToNextTrack();
    PlayCurrentTrack();
}

void Player::Previous() {
    StepToPreviousTrack();
    PlayCurrentTrack();
}

void Player::PlayEntry(int index) {
    tracks_.SetCurrentIndex(index);
    tracks_.SetHighlight(index);
    PlayCurrentTrack();
}

void Player::MoveToPosition(qint64 ms) {
    engine_.SetPosition(ms);
    if (IsPaused()) {
        paused_.Move(ms);
    } else {
        engine_.Play();
    }
    follow_.start();
    Q_EMIT Seeked(ms);
    Announce();
}

void Player::SetVolumeLevel(int level) {
    level = std::clamp(level, 0, kLoudest);
    volumeSetBeforeRead_ = volumeSetBeforeRead_ || !volumeRead_;
    if (level == volume_) {
        return;
    }
    volumeWorker_.Write(level);
    volume_ = level;
    Q_EMIT VolumeChanged(level);
}

void Player::ReadVolume() {
    volumeWorker_.Read(this, [this](int level) {
        volumeRead_ = true;
        // The user's own level, set while the system was asked, stands.
        if (!std::exchange(volumeSetBeforeRead_, false)) {
            SetVolumeLevel(level & 0xFF);
        }
    });
}

QByteArray Player::PlayerFile() const {
    // A file still opening is no file of the player's yet: the check looks at it as at any other.
    return engine_.IsOpening() ? QByteArray() : engine_.NativeFileName();
}

bool Player::LookAtPlayingFile(const QByteArray& path, const std::function<void()>& look) {
    if (!engine_.IsOpen() || engine_.NativeFileName() != path) {
        return false;
    }
    const qint64 position = engine_.Position();
    engine_.Close();
    follow_.stop();
    look();
    // Also when the look failed: left closed, the player would never notice an end again, and
    // a file that cannot be read is the player's own recovery to deal with. When the file no
    // longer opens the recovery may move on to another track, which starts from its beginning.
    PlayCurrentTrack();
    resumeAt_ = position;
    return true;
}

void Player::ReopenPlayingFile() {
    const qint64 position = engine_.Position();
    engine_.Open();
    engine_.SetPosition(position);
    engine_.Play();
}

qint64 Player::KnownLength() {
    try {
        return engine_.IsOpen() ? std::max<qint64>(engine_.Length(), 0) : 0;
    } catch (const AppError&) {
        return 0;
    }
}

TrackNow Player::PlayingTrack() {
    TrackNow track;
    if (!TrackLoaded()) {
        return track;
    }
    track.playing = IsPlaying();
    track.file = engine_.NativeFileName();
    track.positionMs = engine_.Position();
    track.lengthMs = KnownLength();
    track.ended = engine_.Ended();
    return track;
}

// The last track of the list plays and ends within the lead; a track whose length is not known
// yet counts from its start.
bool Player::LastTrackEndsWithin(int seconds) {
    if (!TrackLoaded() || !engine_.IsOpen() || tracks_.CurrentIndex() != tracks_.Count() - 1) {
        return false;
    }
    const qint64 length = engine_.Length();
    return length <= 0 || length - engine_.Position() <= seconds * 1000LL;
}

// Called where the player's state may have changed; tells only what did. A stop, and coming to
// rest, is told also when the player was stopped already: the controls show it again.
void Player::Announce() {
    const AnnouncedTrack track{trackSerial_, engine_.IsOpen(), KnownLength()};
    if (!track.SameAs(announcedTrack_)) {
        announcedTrack_ = track;
        Q_EMIT TrackChanged();
    }
    const PlayerState state = State();
    const bool stopAgain = std::exchange(stopTold_, false);
    if (state != announcedState_ || stopAgain) {
        announcedState_ = state;
        AnnounceState(state);
    }
}

void Player::AnnounceState(PlayerState state) {
    switch (state) {
        case PlayerState::Opening:
            Q_EMIT Opening();
            break;
        case PlayerState::Playing:
            Q_EMIT Playing();
            break;
        case PlayerState::Paused:
            Q_EMIT Paused();
            break;
        case PlayerState::Stopped:
            Q_EMIT Stopped();
            break;
    }
}
