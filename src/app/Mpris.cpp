/*
 * Exposes the player on the session bus through two adaptors that are children of one service
 * object. Calls that act on the player, the windows or the list are wrapped in a function for
 * Remote::RunLater(), so conditions on the player's state are tested when that function runs, not
 * when the call arrives. In the other direction, signals of the player and the list lead to
 * SendChanges(), which compares the present state with the last snapshot. Building the metadata
 * also starts a background read of the track's tags, whose result comes back through SendChanges()
 * a second time.
 */
#include "app/Mpris.h"

#include <QDBusMessage>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "app/CommandLine.h"
#include "app/Remote.h"
#include "platform/Background.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "player/Player.h"
#include "playlist/TrackList.h"
#include "taginfo/CoverFile.h"
#include "taginfo/TrackTags.h"

namespace {

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.somnivo");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// The path MPRIS reserves for "no track"; TrackId() gives it while nothing is open, so
// mpris:trackid is present in every Metadata() result.
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// MPRIS counts in microseconds, the player in milliseconds: values going out are multiplied by
// this, values coming in divided.
constexpr qint64 kMicroseconds = 1000;  // per millisecond

}  // namespace

MprisService::MprisService(Player& player, TrackList& tracks, Remote& remote)
    : bus_(QString()), player_(new MprisPlayer(this, player, tracks, remote)) {
    // Not a leak: the service is the adaptor's QObject parent and deletes it. QtDBus finds
    // adaptors as children of the registered object, so both must exist before Publish().
    new MprisRoot(this, remote);
}

// bus_ is set only after a complete Publish(), so a service that failed to get the name gives
// nothing back here.
MprisService::~MprisService() {
    if (bus_.isConnected()) {
        bus_.unregisterService(kService);
        bus_.unregisterObject(kPath);
    }
}

bool MprisService::Publish(const QDBusConnection& bus) {
    if (!bus.isConnected()) {
        return false;
    }
    // Registering needs a non-const connection; the copy refers to the same underlying bus
    // connection.
    QDBusConnection connection(bus);
    if (!connection.registerObject(kPath, this)) {
        return false;
    }
    // The name comes after the object, so a client that sees the name appear already finds the
    // object answering. If the name is refused, the object is withdrawn again.
    if (!connection.registerService(kService)) {
        connection.unregisterObject(kPath);
        return false;
    }
    bus_ = connection;
    player_->SendChangesOver(connection);
    return true;
}

MprisRoot::MprisRoot(MprisService* service, Remote& remote)
    : QDBusAbstractAdaptor(service), remote_(remote) {}

QStringList MprisRoot::SupportedMimeTypes() const {
    return {QStringLiteral("audio/mpeg"),      QStringLiteral("audio/x-wav"),
            QStringLiteral("audio/x-ms-wma"),  QStringLiteral("audio/midi"),
            QStringLiteral("video/x-msvideo"), QStringLiteral("video/mpeg")};
}

void MprisRoot::Raise() {
    remote_.RunLater([this] { Q_EMIT remote_.RaiseRequested(); });
}

void MprisRoot::Quit() {
    remote_.RunLater([this] { Q_EMIT remote_.QuitRequested(); });
}

MprisPlayer::MprisPlayer(MprisService* service, Player& player, TrackList& tracks, Remote& remote)
    : QDBusAbstractAdaptor(service),
      player_(player),
      tracks_(tracks),
      remote_(remote),
      bus_(QString()) {
    for (auto announcement : {&Player::Opening, &Player::Playing, &Player::Paused, &Player::Stopped,
                              &Player::TrackChanged}) {
        connect(&player, announcement, this, &MprisPlayer::SendChanges);
    }
    connect(&player, &Player::VolumeChanged, this, &MprisPlayer::SendChanges);
    // Position is not among the properties SendChanges() compares; listeners learn of a jump
    // through this signal.
    connect(&player, &Player::Seeked, this,
            [this](qint64 ms) { Q_EMIT Seeked(ms * kMicroseconds); });
    // Whether there is anything to play follows the list.
    for (auto change : {&TrackList::AppendDone, &TrackList::RemoveDone, &TrackList::ResetDone}) {
        connect(&tracks, change, this, &MprisPlayer::SendChanges);
    }
    // Track -1 is what SendChanges() also uses for "nothing open". The omitted last field,
    // tagsRead, keeps its default of false.
    sent_ = {PlaybackStatus(), -1, -1, Volume(), CanGoNext(), CanPause(), CanSeek()};
}

bool MprisPlayer::Sounding() const {
    const PlayerState state = player_.State();
    return state == PlayerState::Playing || state == PlayerState::Opening;
}

// A paused player without a loaded track counts as Stopped, which also makes CanPause() and
// CanSeek() false.
QString MprisPlayer::PlaybackStatus() const {
    if (Sounding()) {
        return QStringLiteral("Playing");
    }
    return player_.IsPaused() && player_.TrackLoaded() ? QStringLiteral("Paused")
                                                       : QStringLiteral("Stopped");
}

QDBusObjectPath MprisPlayer::TrackId() const {
    return QDBusObjectPath(
        player_.IsOpen() ? QStringLiteral("/example/somnivo/Track/%1").arg(player_.TrackSerial())
                         : kNoTrack);
}

// Runs on a background thread, so it is static and works from its argument alone. If the ID3v1
// read throws, the result is empty and the richer tags are not tried.
MprisPlayer::Described MprisPlayer::Describe(const QByteArray& fileName) {
    ID3Tag id3v1;
    try {
        id3v1 = ReadID3Tag(fileName);
    } catch (const AppError&) {
        return {};
    }
    const TrackTags richer = ReadTrackTags(fileName);
    Described described{WithTagsBeside(id3v1, richer.texts), QString()};
    try {
        if (const QString cover = CoverFile(richer.picture, Paths::CacheDirectory());
            !cover.isEmpty()) {
            described.artUrl = QUrl::fromLocalFile(cover).toString();
        }
    } catch (const AppError&) {
        // Without a cache folder there is no cover to show; the texts still are.
    }
    return described;
}

const MprisPlayer::Described& MprisPlayer::Tags() {
    const int serial = player_.TrackSerial();
    if (tagsSerial_ != serial) {
        // Set before the read starts, so further looks at the same track return the empty tags
        // instead of starting another read.
        tagsSerial_ = serial;
        tagsRead_ = false;
        tags_ = {};
        const QByteArray fileName = player_.NativeFileName();
        RunInBackground<Described>(
            this, [fileName] { return Describe(fileName); },
            [this, serial](Described described) {
                // Drops a late result: if track 7 is still being read when track 8 is looked at,
                // tagsSerial_ is 8 by the time 7 arrives.
                if (serial == tagsSerial_) {
                    tags_ = std::move(described);
                    tagsRead_ = true;
                    SendChanges();
                }
            });
    }
    return tags_;
}

QVariantMap MprisPlayer::Metadata() {
    QVariantMap metadata{{QStringLiteral("mpris:trackid"), QVariant::fromValue(TrackId())}};
    if (!player_.IsOpen()) {
        return metadata;
    }
    const QByteArray path = player_.NativeFileName();
    // Left out until the length is known; SendChanges() then sees the length differ and sends the
    // metadata again.
    if (const qint64 length = player_.KnownLength(); length > 0) {
        metadata[QStringLiteral("mpris:length")] = length * kMicroseconds;
    }
    // Tags are padded with blanks to the field's width.
    const Described& described = Tags();
    const ID3Tag& tag = described.tag;
    const QString title = tag.Title.trimmed();
    // Until the tags are read, and for tracks without a title, the file name stands in.
    metadata[QStringLiteral("xesam:title")] = title.isEmpty() ? ShownFileName(path) : title;
    if (const QString artist = tag.Artist.trimmed(); !artist.isEmpty()) {
        metadata[QStringLiteral("xesam:artist")] = QStringList{artist};
    }
    if (const QString album = tag.Album.trimmed(); !album.isEmpty()) {
        metadata[QStringLiteral("xesam:album")] = album;
    }
    if (!described.artUrl.isEmpty()) {
        metadata[QStringLiteral("mpris:artUrl")] = described.artUrl;
    }
    // The file system's bytes, percent-encoded, so a name that is not UTF-8 survives.
    metadata[QStringLiteral("xesam:url")] =
        QString::fromLatin1("file://" + path.toPercentEncoding("/"));
    return metadata;
}

double MprisPlayer::Volume() const {
    return double(player_.VolumeLevel()) / Player::kLoudest;
}

void MprisPlayer::SetVolume(double volume) {
    // NaN or infinity names no level; clamped and rounded, it would be undefined.
    if (!std::isfinite(volume)) {
        return;
    }
    // Out-of-range values are pulled to the nearest end: 1.7 gives kLoudest, -0.3 gives 0.
    const int level = qRound(std::clamp(volume, 0.0, 1.0) * Player::kLoudest);
    remote_.RunLater([this, level] { player_.SetVolumeLevel(level); });
}

qlonglong MprisPlayer::Position() const {
    return player_.IsOpen() ? player_.Position() * kMicroseconds : 0;
}

bool MprisPlayer::CanGoNext() const {
    return tracks_.Count() > 0;
}

bool MprisPlayer::CanPause() const {
    return PlaybackStatus() != QStringLiteral("Stopped");
}

// Needs a known length because Seek() measures against it: with a length of 0, any target from 0
// up would count as past the end and skip the track.
bool MprisPlayer::CanSeek() const {
    return CanPause() && player_.KnownLength() > 0;
}

void MprisPlayer::Next() {
    remote_.RunLater([this] { player_.Next(); });
}

void MprisPlayer::Previous() {
    remote_.RunLater([this] { player_.Previous(); });
}

void MprisPlayer::Pause() {
    remote_.RunLater([this] {
        // Player::Pause() also resumes, so without this test a Pause call on a paused player would
        // start it again.
        if (Sounding()) {
            player_.Pause();
        }
    });
}

void MprisPlayer::PlayPause() {
    remote_.RunLater([this] {
        if (CanPause()) {
            player_.Pause();
        } else {
            player_.PlayUnlessPlaying();
        }
    });
}

void MprisPlayer::Stop() {
    remote_.RunLater([this] { player_.Stop(); });
}

void MprisPlayer::Play() {
    remote_.RunLater([this] { player_.PlayUnlessPlaying(); });
}

// Moves relative to the present position. With a length of 200 000 ms and a position of 190 000,
// an offset of 15 000 000 gives 205 000 and goes to the next track; -250 000 000 gives -60 000 and
// lands at 0.
void MprisPlayer::Seek(qlonglong offset) {
    remote_.RunLater([this, offset] {
        if (!CanSeek()) {
            return;
        }
        const qint64 target = player_.Position() + offset / kMicroseconds;
        if (target >= player_.KnownLength()) {
            player_.Next();
        } else {
            player_.MoveToPosition(std::max<qint64>(target, 0));
        }
    });
}

void MprisPlayer::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
    remote_.RunLater([this, trackId, position] {
        // A request naming another track than the open one, or a place outside it, is ignored, not
        // clamped. The limit is compared in microseconds, before the division could round a
        // position just past the end down to it.
        if (CanSeek() && trackId == TrackId() && position >= 0 &&
            position <= player_.KnownLength() * kMicroseconds) {
            player_.MoveToPosition(position / kMicroseconds);
        }
    });
}

void MprisPlayer::OpenUri(const QString& uri) {
    const QUrl url(uri);
    if (!url.isLocalFile()) {
        return;
    }
    CommandLine line;
    // Decoding the encoded path straight to bytes keeps names that are not UTF-8: %E9 becomes the
    // single byte E9. This mirrors how Metadata() writes xesam:url.
    line.files << QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    line.play = true;
    remote_.RunLater([this, line] { remote_.CarryOut(line); });
}

void MprisPlayer::SendChanges() {
    // The last field also compares serials, because tagsRead_ can still be true for the previous
    // track until Tags() is called for the new one.
    const Sent now{PlaybackStatus(),
                   player_.IsOpen() ? player_.TrackSerial() : -1,
                   player_.KnownLength(),
                   Volume(),
                   CanGoNext(),
                   CanPause(),
                   CanSeek(),
                   tagsRead_ && tagsSerial_ == player_.TrackSerial()};
    QVariantMap changed;
    const auto note = [&changed](bool differs, const char* name, const QVariant& value) {
        if (differs) {
            changed[QString::fromLatin1(name)] = value;
        }
    };
    note(now.status != sent_.status, "PlaybackStatus", now.status);
    // Metadata() is an argument, so it is built on every call, differing or not; for a newly
    // opened track this starts the tag read even if no client asked.
    note(now.track != sent_.track || now.length != sent_.length || now.tagsRead != sent_.tagsRead,
         "Metadata", Metadata());
    note(now.volume != sent_.volume, "Volume", now.volume);
    // CanGoPrevious() and CanPlay() return CanGoNext(), so one flag stands for three properties.
    for (const char* name : {"CanGoNext", "CanGoPrevious", "CanPlay"}) {
        note(now.canGo != sent_.canGo, name, now.canGo);
    }
    note(now.canPause != sent_.canPause, "CanPause", now.canPause);
    note(now.canSeek != sent_.canSeek, "CanSeek", now.canSeek);
    // Updated even without a bus, so after Publish() only later changes are sent; clients read the
    // earlier state from the properties.
    sent_ = now;
    if (changed.isEmpty() || !bus_.isConnected()) {
        return;
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The arguments of the standard signal: interface, changed values, and the names of properties
    // invalidated without a value, here none.
    signal << kPlayerInterface << changed << QStringList();
    bus_.send(signal);
}
