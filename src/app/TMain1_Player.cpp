// The player of the main window: which track plays, the buttons, and following the track.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "app/TMain1.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "player/PlayerRules.h"
#include "playlist/TForm2.h"

namespace {

const QString kPlayerCaption = QStringLiteral("Přehrávač MP3 WAV WMA MID AVI MPEG");
const QString kPaused = QStringLiteral("Pauza");
const QString kStopped = QStringLiteral("Stop");

}  // namespace

void TMain1::ConnectPlayer() {
    connect(&MP(), &MediaPlayer::Opened, this, Handler(&TMain1::TrackOpened));
    connect(&MP(), &MediaPlayer::OpenFailed, this, Handler(&TMain1::TrackFailed));
    connect(Play, &QToolButton::clicked, this, Handler(&TMain1::PlayClick));
    connect(Pause, &QToolButton::clicked, this, Handler(&TMain1::PauseClick));
    connect(Stop, &QToolButton::clicked, this, Handler(&TMain1::StopClick));
    connect(Next, &QToolButton::clicked, this, Handler(&TMain1::NextClick));
    connect(Prev, &QToolButton::clicked, this, Handler(&TMain1::PrevClick));
    connect(Open, &QToolButton::clicked, this, Handler(&TMain1::OpenClick));
    connect(&Timer11, &QTimer::timeout, this, Handler(&TMain1::Timer11Timer));
    connect(&Timer2, &QTimer::timeout, this, Handler(&TMain1::ScrollTitle));
    connect(ScrollBar1, &QScrollBar::valueChanged, this, Handler(&TMain1::ScrollBar1Change));
    for (QWidget* control : {static_cast<QWidget*>(Bar), static_cast<QWidget*>(Panel11),
                             static_cast<QWidget*>(Panel12), static_cast<QWidget*>(Panel13)}) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
    volumeWheel_ = PlayerRules::WheelSteps(QApplication::wheelScrollLines());
    ScrollBar1->installEventFilter(this);
}

void TMain1::PlayCurrentTrack() {
    tried_.clear();
    recovering_ = false;
    resumeAt_.reset();
    paused_.Forget();
    Guarded([this] { OpenCurrentTrack(); });
}

// Runs a step of the player; a media system that cannot be used is not a fact about the files:
// the list stays whole and the user is told once.
void TMain1::Guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const MediaSystemError& error) {
        ComeToRest();
        AnnouncePlayer();
        ReportError(services_.dialogs, error.Text());
        return;
    }
    AnnouncePlayer();
}

// Starts opening the current entry; TrackOpened() or TrackFailed() follows. `tried_` holds the
// paths a recovery chain has attempted, so that an entry that fails when played but opens in the
// check cannot keep the chain going. False when there is nothing left to try.
bool TMain1::OpenCurrentTrack() {
    Timer11.stop();
    Timer2.stop();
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
    MP().SetNativeFileName(path);
    tracks_.Select(TrackList::ListA, current);
    MP().BeginOpen();
    return true;
}

void TMain1::TrackOpened() {
    ++trackSerial_;
    if (resumeAt_) {
        MP().SetPosition(*resumeAt_);
    }
    MP().Play();
    Timer11.start();
    if (recovering_) {
        Panel11->setText(MP().FileName());
    }
    TitleText = PlayerRules::TitleText(ShownFileName(MP().NativeFileName()), recovering_);
    Timer2.start();
    if (resumeAt_) {
        Q_EMIT Seeked(*std::exchange(resumeAt_, std::nullopt));
    }
    AnnouncePlayer();
}

void TMain1::TrackFailed(const QString& text, bool outputLost) {
    Guarded([&] {
        if (outputLost) {
            throw MediaSystemError(text);
        }
        RecoverFromFailure();
    });
}

// The check removes what cannot be played, then the track after the bad one is tried; with none
// left to try the player comes to rest. The list shows at once what the check left.
bool TMain1::RecoverFromFailure() {
    recovering_ = true;
    resumeAt_.reset();
    const int before = tracks_.Count();
    playlist_->RemoveBadFiles();
    if (tracks_.Count() != before || tracks_.CurrentIndex() < 0) {
        tracks_.RenumberList();
        playlist_->ShowTrackCount();
    }
    if (PlayerRules::GoOnAfterBadEntry(tracks_)) {
        Q_EMIT PlayListFinished();
    }
    if (OpenCurrentTrack()) {
        return true;
    }
    ComeToRest();
    return false;
}

// The sound output went away under the playing track: the player stands still, the list as it
// is, until Play is pressed again.
void TMain1::OutputLost() {
    const QString text = MP().LastFailure();
    ComeToRest();
    AnnouncePlayer();
    ReportError(services_.dialogs, text);
}

// Nothing could be played: idle, with nothing open and both timers off.
void TMain1::ComeToRest() {
    Timer11.stop();
    Timer2.stop();
    MP().Close();
    Panel11->setText(kPlayerCaption);
}

void TMain1::AdvanceToNextTrack() {
    if (PlayerRules::AdvanceToNextTrack(tracks_)) {
        Q_EMIT PlayListFinished();
    }
}

void TMain1::StepToPreviousTrack() {
    PlayerRules::StepToPreviousTrack(tracks_);
}

void TMain1::Timer11Timer() {
    if (MP().OutputLost()) {
        OutputLost();
        return;
    }
    try {
        UpdateTimeDisplay();
        // A length not known yet (an MP3 without a length header) is no failure: the bar and the
        // percentage stand at the start until it is.
        const qint64 length = MP().Length();
        if (length > 0) {
            Bar->setMaximum(static_cast<int>(length));
        }
        Bar->setValue(length > 0 ? static_cast<int>(std::clamp<qint64>(MP().Position(), 0, length))
                                 : 0);
        Panel16->setText(PlayerRules::PercentText(Bar->value(), std::max<qint64>(length, 1)));
    } catch (const AppError&) {
        // The track can no longer be read. The list keeps no mark of the playing entry, but the
        // highlight stands on it until the user picks another (every step of the player moves
        // the highlight along), so the highlighted entry is the one to leave both lists. With no
        // current entry left, the replay runs the recovery: the check, then the first track.
        tracks_.SyncSelection();
        tracks_.DeleteSelectedPair();
        PlayCurrentTrack();
    }
    // The end is the media system's end of the stream: a position at a length that is only an
    // estimate, or not known at all, is no end. After a recovery that came to rest nothing is
    // open and there is no end to look for.
    if (TrackLoaded() && MP().Ended()) {
        TrackEnded();
    }
    AnnouncePlayer();
}

void TMain1::TrackEnded() {
    Timer11.stop();
    Timer2.stop();
    Bar->setValue(0);
    Panel11->setText(kPlayerCaption);
    MP().Close();
    AdvanceToNextTrack();
    PlayCurrentTrack();
}

bool TMain1::IsPaused() const {
    return Panel11->text() == kPaused;
}

void TMain1::PlayClick() {
    if (IsPaused()) {
        ResumeWherePaused();
    } else {
        if (tracks_.Highlight() < 0) {
            tracks_.SetHighlight(0);
            tracks_.SetCurrentIndex(tracks_.Highlight());
        }
        PlayCurrentTrack();
    }
    if (tracks_.Count() == 0 && !TrackLoaded()) {
        playlist_->OpenFilesIntoList();
    }
}

// A resume does not ask the engine to play on: it starts again at the place kept at the pause.
void TMain1::ResumeWherePaused() {
    const qint64 place = paused_.Take(Bar->value());
    Timer2.start();
    MP().SetPosition(place);
    MP().Play();
    Q_EMIT Seeked(place);
    AnnouncePlayer();
}

void TMain1::PauseClick() {
    if (IsPlaying()) {
        paused_.Pause(MP().Position());
        MP().Pause();
        Timer2.stop();
        Panel11->setText(kPaused);
        AnnouncePlayer();
    } else if (IsPaused()) {
        ResumeWherePaused();
    }
}

void TMain1::StopClick() {
    if (MP().IsOpening()) {
        ComeToRest();
        AnnouncePlayer();
        return;
    }
    if (!TrackLoaded()) {
        return;
    }
    MP().Stop();
    Timer11.stop();
    Timer2.stop();
    Panel11->setText(kStopped);
    Bar->setValue(0);
    Panel12->setText(QStringLiteral("- - : - -"));
    AnnouncePlayer();
}

void TMain1::NextClick() {
    AdvanceToNextTrack();
    PlayCurrentTrack();
}

void TMain1::PrevClick() {
    StepToPreviousTrack();
    PlayCurrentTrack();
}

void TMain1::OpenClick() {
    playlist_->OpenFilesIntoList();
    tracks_.RenumberList();
    playlist_->ShowTrackCount();
}

QByteArray TMain1::PlayerFile() const {
    // A file still opening is no file of the player's yet: the check looks at it as at any other.
    return mp_->IsOpening() ? QByteArray() : mp_->NativeFileName();
}

bool TMain1::LookAtPlayingFile(const QByteArray& path, const std::function<void()>& look) {
    if (!MP().IsOpen() || MP().NativeFileName() != path) {
        return false;
    }
    const qint64 position = MP().Position();
    MP().Close();
    Timer11.stop();
    look();
    // Also when the look failed: left closed, the player would never notice an end again, and
    // a file that cannot be read is the player's own recovery to deal with. When the file no
    // longer opens the recovery may move on to another track, which starts from its beginning.
    PlayCurrentTrack();
    resumeAt_ = position;
    return true;
}

void TMain1::ReopenPlayingFile() {
    const qint64 position = MP().Position();
    MP().Open();
    MP().SetPosition(position);
    MP().Play();
}

void TMain1::BarMouseDown(Qt::MouseButton button, int x) {
    if (button != Qt::LeftButton) {
        return;
    }
    try {
        MoveToPosition(PlayerRules::SeekTarget(MP().Length(), x, Bar->width()));
    } catch (const AppError&) {
        // A click with nothing open changes nothing.
    }
}

void TMain1::MoveToPosition(qint64 ms) {
    Bar->setValue(static_cast<int>(std::clamp<qint64>(ms, 0, Bar->maximum())));
    MP().SetPosition(ms);
    if (IsPaused()) {
        paused_.Move(ms);
    } else {
        MP().Play();
    }
    Timer11.start();
    Q_EMIT Seeked(ms);
    AnnouncePlayer();
}

PlayerState TMain1::State() const {
    // A track opening is on its way to playing: what the user asked for.
    if (IsPlaying() || mp_->IsOpening()) {
        return PlayerState::Playing;
    }
    return TrackLoaded() && IsPaused() ? PlayerState::Paused : PlayerState::Stopped;
}

qint64 TMain1::KnownLength() {
    try {
        return MP().IsOpen() ? std::max<qint64>(MP().Length(), 0) : 0;
    } catch (const AppError&) {
        return 0;
    }
}

// Called where the player's state may have changed; tells only what did.
void TMain1::AnnouncePlayer() {
    const AnnouncedTrack track{trackSerial_, MP().IsOpen(), KnownLength()};
    if (track != announcedTrack_) {
        announcedTrack_ = track;
        Q_EMIT TrackChanged();
    }
    const PlayerState state = State();
    if (state == announcedState_) {
        return;
    }
    announcedState_ = state;
    switch (state) {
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
