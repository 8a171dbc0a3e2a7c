#include <QCryptographicHash>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QScrollBar>
#include <QTemporaryDir>
#include <filesystem>
#include <limits>

#include "app/Mpris.h"
#include "app/PlayerFixture.h"
#include "support/CaughtWarnings.h"
#include "support/ScopedEnv.h"
#include "support/SessionBus.h"
#include "taginfo/TagBytes.h"
#include "taginfo/TaggedTracks.h"

namespace {

// The player driven the way the desktop drives it: playerctl on a private session bus.
class MprisTest : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        ASSERT_TRUE(bus_.Started());
        mpris_ = std::make_unique<MprisService>(ThePlayer(), Tracks(), Outside());
        ASSERT_TRUE(mpris_->Publish(bus_.Connection()));
    }

    // Runs playerctl while this process serves the bus; its output without the line end.
    QString Playerctl(const QStringList& arguments) {
        QProcess playerctl;
        playerctl.setProcessEnvironment(bus_.Environment());
        playerctl.start(QStringLiteral("playerctl"),
                        QStringList{QStringLiteral("--player=somnivo")} + arguments);
        const bool finished =
            QTest::qWaitFor([&] { return playerctl.state() == QProcess::NotRunning; }, 10000);
        EXPECT_TRUE(finished && playerctl.exitStatus() == QProcess::NormalExit)
            << arguments.join(' ').toStdString();
        return QString::fromUtf8(playerctl.readAllStandardOutput()).trimmed();
    }

    QString StatusAndMetadata() {
        return Playerctl({QStringLiteral("metadata"), QStringLiteral("--format"),
                          QStringLiteral("{{status}}|{{xesam:title}}|{{xesam:artist}}|"
                                         "{{xesam:album}}")});
    }

    // Whether the engine plays on: its position moves.
    bool EngineMoves() {
        const qint64 before = MP().Position();
        QTest::qWait(300);
        return MP().Position() > before;
    }

    // tone.mp3 with an ID3v1 tag, in a folder of the test.
    QByteArray TaggedTrack() {
        const QString path = folder.filePath(QStringLiteral("tagged.mp3"));
        QFile::copy(QString::fromLocal8Bit(Fixture("tone.mp3")), path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::Append));
        file.write(TagBytes{.title = "Night Song", .artist = "Eva", .album = "Quiet"}.Bytes());
        return QFile::encodeName(path);
    }

    SessionBus bus_;
    std::unique_ptr<MprisService> mpris_;
};

TEST_F(MprisTest, CommandsDriveThePlayerAsItsButtons) {
    const QByteArray tagged = TaggedTrack();
    Load({tagged.constData(), "tone.wav"});
    EXPECT_EQ(StatusAndMetadata(), "Stopped|||");
    struct Case {
        const char* command;
        bool moves;
        const char* title;  // the title panel
        const char* readBack;
    };
    const Case cases[] = {
        {"play", true, "tagged.mp3", "Playing|Night Song|Eva|Quiet"},
        {"pause", false, "Pauza", "Paused|Night Song|Eva|Quiet"},
        {"pause", false, "Pauza", "Paused|Night Song|Eva|Quiet"},  // stays paused
        {"play", true, "tagged.mp3", "Playing|Night Song|Eva|Quiet"},
        {"play", true, "tagged.mp3", "Playing|Night Song|Eva|Quiet"},  // plays on
        {"next", true, "tone.wav", "Playing|tone.wav||"},
        {"play-pause", false, "Pauza", "Paused|tone.wav||"},
        {"play-pause", true, "tone.wav", "Playing|tone.wav||"},
        {"previous", true, "tagged.mp3", "Playing|Night Song|Eva|Quiet"},
        {"stop", false, "Stop", "Stopped|Night Song|Eva|Quiet"},
        {"pause", false, "Stop", "Stopped|Night Song|Eva|Quiet"},  // nothing to pause
        {"play-pause", true, "tagged.mp3", "Playing|Night Song|Eva|Quiet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Playerctl({QString::fromLatin1(c.command)});
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return StatusAndMetadata() == QString::fromUtf8(c.readBack); }, 5000))
            << StatusAndMetadata().toStdString();
        if (c.moves) {
            Panel().ScrollTitle();
        }
        EXPECT_EQ(Title(), QString::fromUtf8(c.title));
        EXPECT_EQ(EngineMoves(), c.moves);
    }
}

TEST_F(MprisTest, PositionVolumeAndIdentityReadBack) {
    Load({"tone.wav"});
    Playerctl({QStringLiteral("play")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ThePlayer().KnownLength() > 0; }, 5000));
    // Paused, the track stays where it was moved, whatever the machine's load.
    Playerctl({QStringLiteral("pause")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ThePlayer().State() == PlayerState::Paused; }, 5000));
    Playerctl({QStringLiteral("position"), QStringLiteral("1.5")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return MP().Position() == 1500; }, 5000));
    EXPECT_EQ(Playerctl({QStringLiteral("position")}).toDouble(), 1.5);
    EXPECT_EQ(Playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")}), "2000000");
    EXPECT_EQ(Playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:url")}),
              QUrl::fromLocalFile(QString::fromLocal8Bit(Fixture("tone.wav"))).toString());

    Playerctl({QStringLiteral("volume"), QStringLiteral("0.25")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Panel().ScrollBar1->value() == 64; }, 5000));  // of 255
    EXPECT_NEAR(Playerctl({QStringLiteral("volume")}).toDouble(), 64.0 / 255, 0.001);

    EXPECT_EQ(Playerctl({QStringLiteral("-l")}), "somnivo");
}

// The desktop's volume is taken into the bar's range; a value that is no number changes nothing.
TEST_F(MprisTest, VolumeIsClampedAndWhatIsNoNumberIsIgnored) {
    const QDBusConnection desktop = QDBusConnection::connectToBus(bus_.Address(), "desktop");
    const auto setVolume = [&](double volume) {
        QDBusMessage set = QDBusMessage::createMethodCall("org.mpris.MediaPlayer2.somnivo",
                                                          "/org/mpris/MediaPlayer2",
                                                          "org.freedesktop.DBus.Properties", "Set");
        set << QString("org.mpris.MediaPlayer2.Player") << QString("Volume")
            << QVariant::fromValue(QDBusVariant(volume));
        const QDBusPendingCall call = desktop.asyncCall(set, 5000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return call.isFinished(); }, 5000));
        QTest::qWait(100);  // the change itself comes from the event loop
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double volume;
        int level;  // of 255
    };
    const Case cases[] = {{0.25, 64}, {nan, 64},   {inf, 64}, {-inf, 64},
                          {1.5, 255}, {-nan, 255}, {-0.5, 0}, {0.5, 128}};
    for (const Case& c : cases) {
        setVolume(c.volume);
        EXPECT_EQ(Panel().ScrollBar1->value(), c.level) << c.volume;
    }
}

// The desktop reads the richer tags where the ID3v1 tag has nothing, and the embedded cover as a
// file in the user's cache, named by its bytes.
TEST_F(MprisTest, TagsBeyondID3v1AndTheCoverReachTheDesktop) {
    const ScopedEnv cache("XDG_CACHE_HOME", QFile::encodeName(folder.filePath("cache")));
    for (const ::TaggedTrack& track : TaggedTracks(fixtures_)) {
        SCOPED_TRACE(track.name);
        const QString path = track.WrittenInto(folder.path());
        ASSERT_FALSE(path.isEmpty());
        Tracks().ClearTracks();
        Load({QFile::encodeName(path).constData()});
        Playerctl({QStringLiteral("play")});

        QString cover;
        if (!track.cover.isEmpty()) {
            const QByteArray hash =
                QCryptographicHash::hash(track.cover, QCryptographicHash::Sha256).toHex();
            cover = folder.filePath("cache/somnivo/cover-" + QString::fromLatin1(hash) + ".jpg");
        }
        const QString expected =
            QStringList{QStringLiteral("Playing"), track.title, track.artist, track.album,
                        cover.isEmpty() ? QString() : QUrl::fromLocalFile(cover).toString()}
                .join('|');
        const auto read = [&] {
            return Playerctl({QStringLiteral("metadata"), QStringLiteral("--format"),
                              QStringLiteral("{{status}}|{{xesam:title}}|{{xesam:artist}}|"
                                             "{{xesam:album}}|{{mpris:artUrl}}")});
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return read() == expected; }, 5000))
            << read().toStdString() << "\n"
            << expected.toStdString();
        if (!cover.isEmpty()) {
            QFile written(cover);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_EQ(written.readAll(), track.cover);
        }
        Playerctl({QStringLiteral("stop")});
    }
}

// Without a tag the desktop reads the file's name as the window shows it, Windows-1250 bytes
// included.
TEST_F(MprisTest, UntaggedTrackIsTitledByItsShownName) {
    const QByteArray path = QFile::encodeName(folder.path()) + "/p\xF8\xEDli\x9A.wav";
    // Made from the bytes: Qt would turn the name into UTF-8.
    std::filesystem::copy_file(Fixture("tone.wav").toStdString(), path.toStdString());
    Load({path.constData()});
    Playerctl({QStringLiteral("play")});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return StatusAndMetadata() == QStringLiteral("Playing|příliš.wav||"); }, 5000))
        << StatusAndMetadata().toStdString();
    // The folder's own clean-up goes by Qt's names and would miss it.
    std::filesystem::remove(path.toStdString());
}

// An encoded NUL in an opened URI would put into the list a name no list file can hold: it is
// left out and counted, as a name with a line end is.
TEST_F(MprisTest, OpenedNameWithANulIsLeftOutAndCounted) {
    const QString uri =
        QUrl::fromLocalFile(QString::fromLocal8Bit(Fixture("tone.wav"))).toString() + "%00.wav";
    const CaughtWarnings warnings;
    Playerctl({QStringLiteral("open"), uri});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !warnings.Texts().isEmpty() || Tracks().Count() > 0; }, 5000));
    EXPECT_EQ(Tracks().Count(), 0);
    EXPECT_EQ(Form2().windowTitle(), QStringLiteral("Seznam písní: 0 skladeb (vynecháno: 1)"));
    EXPECT_TRUE(warnings.Texts().join('\n').contains(QStringLiteral("názvu: 1 ")))
        << warnings.Texts().join('\n').toStdString();
}

TEST_F(MprisTest, WithoutABusThePlayerPlaysSilently) {
    MprisService alone(ThePlayer(), Tracks(), Outside());
    EXPECT_FALSE(alone.Publish(QDBusConnection(QStringLiteral("no such connection"))));
    Load({"tone.wav"});
    Main().PlayClick();
    EXPECT_EQ(ThePlayer().State(), PlayerState::Opening);
    Settle();
    EXPECT_EQ(ThePlayer().State(), PlayerState::Playing);
}

}  // namespace
