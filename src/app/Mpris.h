#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

#include "taginfo/ID3Tag.h"

class MprisPlayer;
class Player;
class Remote;
class TrackList;

// The player as the desktop's media keys and applets see it: org.mpris.MediaPlayer2.somnivo on
// the session bus (MPRIS 2), with the root and the player interfaces on one object.
//
// A call is answered at once and carried out from the event loop afterwards, through the
// player's operations that its buttons call, so the play list, the recovery and the end of the
// list behave as from the buttons, and an error reaches the program's error report as a button's
// would. The service listens to the player and to the list and sends PropertiesChanged for what
// changed.
class MprisService : public QObject {
    Q_OBJECT

  public:
    // Over the player and the track list it plays; `remote` runs the calls and asks the windows.
    MprisService(Player& player, TrackList& tracks, Remote& remote);
    ~MprisService() override;

    // Puts the service on `bus`. False, and nothing published, without a bus or when the name
    // is taken.
    bool Publish(const QDBusConnection& bus);

  private:
    QDBusConnection bus_;
    MprisPlayer* player_;
};

// org.mpris.MediaPlayer2: who the player is; Raise shows the main window as a click on the tray
// icon does, Quit closes it the normal way.
class MprisRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

  public:
    MprisRoot(MprisService* service, Remote& remote);

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const { return QStringLiteral("Somnivo"); }
    QString DesktopEntry() const { return QStringLiteral("somnivo"); }
    QStringList SupportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList SupportedMimeTypes() const;

  public Q_SLOTS:
    void Raise();
    void Quit();

  private:
    Remote& remote_;
};

// org.mpris.MediaPlayer2.Player. The player has one button that pauses and resumes, and a Play
// that starts the current track again; MPRIS asks Play and Pause to leave a player alone that
// already does what they ask. So:
//   Play       Play, unless playing (or the list is empty: nothing to play);
//   Pause      Pause while playing, else nothing;
//   PlayPause  Pause while playing or paused; from stopped, as Play;
//   Stop, Next, Previous  as the buttons;
//   Seek, SetPosition     a click on the bar at that place, while a track plays or is paused.
class MprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)

  public:
    MprisPlayer(MprisService* service, Player& player, TrackList& tracks, Remote& remote);

    // Sends PropertiesChanged over `bus` from now on.
    void SendChangesOver(const QDBusConnection& bus) { bus_ = bus; }

    QString PlaybackStatus() const;
    double Rate() const { return 1.0; }
    void SetRate(double) {}
    QVariantMap Metadata();
    double Volume() const;
    void SetVolume(double volume);
    qlonglong Position() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const { return CanGoNext(); }
    bool CanPlay() const { return CanGoNext(); }
    bool CanPause() const;
    bool CanSeek() const;
    bool CanControl() const { return true; }

  public Q_SLOTS:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    void OpenUri(const QString& uri);

  Q_SIGNALS:
    void Seeked(qlonglong position);

  private:
    // What PropertiesChanged tells about.
    struct Sent {
        QString status;
        int track = -1;
        qint64 length = -1;
        double volume = -1;
        bool canGo = false;
        bool canPause = false;
        bool canSeek = false;
        bool tagsRead = false;
    };
    // What the tags tell of a track: the ID3v1 texts, the richer tags' where it has none, and the
    // embedded cover as a file.
    struct Described {
        ID3Tag tag;
        QString artUrl;
    };
    void SendChanges();
    QDBusObjectPath TrackId() const;
    // The tags of the playing track; until they are read, none. The first look starts the read.
    const Described& Tags();
    static Described Describe(const QByteArray& fileName);

    // Playing, as a listener sees it: also while the track opens.
    bool Sounding() const;

    Player& player_;
    TrackList& tracks_;
    Remote& remote_;
    QDBusConnection bus_;
    Sent sent_;
    // The tags of the track with this serial number, read once, off the main thread: a cover
    // of megabytes on a slow disk must not hold up the window.
    int tagsSerial_ = -1;
    bool tagsRead_ = false;
    Described tags_;
};
