#include "app/Mpris.h"

#include <QAbstractItemModel>
#include <QDBusMessage>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "app/CommandLine.h"
#include "app/TMain1.h"
#include "platform/Background.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "playlist/TrackList.h"
#include "taginfo/CoverFile.h"
#include "taginfo/TrackTags.h"

namespace {

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.somnivo");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

constexpr qint64 kMicroseconds = 1000;  // per millisecond

}  // namespace

MprisService::MprisService(TMain1& main, TrackList& tracks, QAbstractItemModel& listModel)
    : bus_(QString()), player_(new MprisPlayer(this, main, tracks, listModel)) {
    new MprisRoot(this, main);
}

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
    QDBusConnection connection(bus);
    if (!connection.registerObject(kPath, this)) {
        return false;
    }
    if (!connection.registerService(kService)) {
        connection.unregisterObject(kPath);
        return false;
    }
    bus_ = connection;
    player_->SendChangesOver(connection);
    return true;
}

MprisRoot::MprisRoot(MprisService* service, TMain1& main)
    : QDBusAbstractAdaptor(service), main_(main) {}

QStringList MprisRoot::SupportedMimeTypes() const {
    return {QStringLiteral("audio/mpeg"),      QStringLiteral("audio/x-wav"),
            QStringLiteral("audio/x-ms-wma"),  QStringLiteral("audio/midi"),
            QStringLiteral("video/x-msvideo"), QStringLiteral("video/mpeg")};
}

void MprisRoot::Raise() {
    main_.RunFromOutside([this] { main_.TrayIconClick(); });
}

void MprisRoot::Quit() {
    main_.RunFromOutside([this] { main_.close(); });
}

MprisPlayer::MprisPlayer(MprisService* service, TMain1& main, TrackList& tracks,
                         QAbstractItemModel& listModel)
    : QDBusAbstractAdaptor(service), main_(main), tracks_(tracks), bus_(QString()) {
    for (auto announcement :
         {&TMain1::Playing, &TMain1::Paused, &TMain1::Stopped, &TMain1::TrackChanged}) {
        connect(&main, announcement, this, &MprisPlayer::SendChanges);
    }
    connect(&main, &TMain1::VolumeChanged, this, &MprisPlayer::SendChanges);
    connect(&main, &TMain1::Seeked, this, [this](qint64 ms) { Q_EMIT Seeked(ms * kMicroseconds); });
    // Whether there is anything to play follows the list.
    connect(&listModel, &QAbstractItemModel::rowsInserted, this, &MprisPlayer::SendChanges);
    connect(&listModel, &QAbstractItemModel::rowsRemoved, this, &MprisPlayer::SendChanges);
    connect(&listModel, &QAbstractItemModel::modelReset, this, &MprisPlayer::SendChanges);
    sent_ = {PlaybackStatus(), -1, -1, Volume(), CanGoNext(), CanPause(), CanSeek()};
}

QString MprisPlayer::PlaybackStatus() const {
    switch (main_.State()) {
        case PlayerState::Playing:
            return QStringLiteral("Playing");
        case PlayerState::Paused:
            return QStringLiteral("Paused");
        case PlayerState::Stopped:
            break;
    }
    return QStringLiteral("Stopped");
}

QDBusObjectPath MprisPlayer::TrackId() const {
    return QDBusObjectPath(
        main_.MP().IsOpen() ? QStringLiteral("/example/somnivo/Track/%1").arg(main_.TrackSerial())
                            : kNoTrack);
}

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
    const int serial = main_.TrackSerial();
    if (tagsSerial_ != serial) {
        tagsSerial_ = serial;
        tagsRead_ = false;
        tags_ = {};
        const QByteArray fileName = main_.MP().NativeFileName();
        RunInBackground<Described>(
            this, [fileName] { return Describe(fileName); },
            [this, serial](Described described) {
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
    if (!main_.MP().IsOpen()) {
        return metadata;
    }
    const QByteArray path = main_.MP().NativeFileName();
    if (const qint64 length = main_.KnownLength(); length > 0) {
        metadata[QStringLiteral("mpris:length")] = length * kMicroseconds;
    }
    // Tags are padded with blanks to the field's width.
    const Described& described = Tags();
    const ID3Tag& tag = described.tag;
    const QString title = tag.Title.trimmed();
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
    return double(main_.ScrollBar1->value()) / main_.ScrollBar1->maximum();
}

void MprisPlayer::SetVolume(double volume) {
    // NaN or infinity names no level; clamped and rounded, it would be undefined.
    if (!std::isfinite(volume)) {
        return;
    }
    const int level = qRound(std::clamp(volume, 0.0, 1.0) * main_.ScrollBar1->maximum());
    main_.RunFromOutside([this, level] { main_.ScrollBar1->setValue(level); });
}

qlonglong MprisPlayer::Position() const {
    return main_.MP().IsOpen() ? main_.MP().Position() * kMicroseconds : 0;
}

bool MprisPlayer::CanGoNext() const {
    return tracks_.Count() > 0;
}

bool MprisPlayer::CanPause() const {
    return main_.State() != PlayerState::Stopped;
}

bool MprisPlayer::CanSeek() const {
    return CanPause() && main_.KnownLength() > 0;
}

void MprisPlayer::Next() {
    main_.RunFromOutside([this] { main_.NextClick(); });
}

void MprisPlayer::Previous() {
    main_.RunFromOutside([this] { main_.PrevClick(); });
}

void MprisPlayer::Pause() {
    main_.RunFromOutside([this] {
        if (main_.State() == PlayerState::Playing) {
            main_.PauseClick();
        }
    });
}

void MprisPlayer::PlayPause() {
    main_.RunFromOutside([this] {
        if (main_.State() == PlayerState::Stopped) {
            main_.PlayUnlessPlaying();
        } else {
            main_.PauseClick();
        }
    });
}

void MprisPlayer::Stop() {
    main_.RunFromOutside([this] { main_.StopClick(); });
}

void MprisPlayer::Play() {
    main_.RunFromOutside([this] { main_.PlayUnlessPlaying(); });
}

void MprisPlayer::Seek(qlonglong offset) {
    main_.RunFromOutside([this, offset] {
        if (!CanSeek()) {
            return;
        }
        const qint64 target = main_.MP().Position() + offset / kMicroseconds;
        if (target >= main_.KnownLength()) {
            main_.NextClick();
        } else {
            main_.MoveToPosition(std::max<qint64>(target, 0));
        }
    });
}

void MprisPlayer::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
    main_.RunFromOutside([this, trackId, position] {
        if (CanSeek() && trackId == TrackId() && position >= 0 &&
            position <= main_.KnownLength() * kMicroseconds) {
            main_.MoveToPosition(position / kMicroseconds);
        }
    });
}

void MprisPlayer::OpenUri(const QString& uri) {
    const QUrl url(uri);
    if (!url.isLocalFile()) {
        return;
    }
    CommandLine line;
    line.files << QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    line.play = true;
    main_.RunFromOutside([this, line] { main_.CarryOut(line); });
}

void MprisPlayer::SendChanges() {
    const Sent now{PlaybackStatus(),    main_.MP().IsOpen() ? main_.TrackSerial() : -1,
                   main_.KnownLength(), Volume(),
                   CanGoNext(),         CanPause(),
                   CanSeek(),           tagsRead_ && tagsSerial_ == main_.TrackSerial()};
    QVariantMap changed;
    const auto note = [&changed](bool differs, const char* name, const QVariant& value) {
        if (differs) {
            changed[QString::fromLatin1(name)] = value;
        }
    };
    note(now.status != sent_.status, "PlaybackStatus", now.status);
    note(now.track != sent_.track || now.length != sent_.length || now.tagsRead != sent_.tagsRead,
         "Metadata", Metadata());
    note(now.volume != sent_.volume, "Volume", now.volume);
    for (const char* name : {"CanGoNext", "CanGoPrevious", "CanPlay"}) {
        note(now.canGo != sent_.canGo, name, now.canGo);
    }
    note(now.canPause != sent_.canPause, "CanPause", now.canPause);
    note(now.canSeek != sent_.canSeek, "CanSeek", now.canSeek);
    sent_ = now;
    if (changed.isEmpty() || !bus_.isConnected()) {
        return;
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList();
    bus_.send(signal);
}
