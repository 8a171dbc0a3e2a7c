// The player on a private sound server, driven as the desktop drives it: the server dies under a
// playing track, and a held media key sends a burst of "next".
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <optional>

#include "app/Mpris.h"
#include "app/PlayerFixture.h"
#include "support/PulseServer.h"
#include "support/ScopedEnv.h"
#include "support/SessionBus.h"

namespace {

class SoundServerTest : public PlayerFixture {
  protected:
    void SetUp() override {
        pulse_.emplace();
        ASSERT_TRUE(pulse_->Running()) << pulse_->Failure().toStdString();
        server_.emplace("PULSE_SERVER", pulse_->Address().toUtf8());
        output = MediaOutput::System;
        PlayerFixture::SetUp();
    }

    // A minute of silence: long enough never to end while the test looks.
    QByteArray LongTrack() {
        const QString path = folder.filePath(QStringLiteral("long.wav"));
        if (!QFile::exists(path)) {
            WriteSilentWave(path, 60);
        }
        return QFile::encodeName(path);
    }

    // `count` names of the long track, each an entry of its own.
    QList<QByteArray> LongTracks(int count) {
        QList<QByteArray> names;
        for (int i = 0; i < count; ++i) {
            const QString name = folder.filePath(QStringLiteral("track%1.wav").arg(i));
            EXPECT_TRUE(QFile::link(QFile::decodeName(LongTrack()), name));
            names << QFile::encodeName(name);
        }
        return names;
    }

    void LoadPaths(const QList<QByteArray>& paths) {
        for (const QByteArray& path : paths) {
            Tracks().AppendTrack(path);
        }
        Tracks().RenumberList();
        Tracks().SetCurrentIndex(0);
        Tracks().SetHighlight(0);
    }

    bool StreamReaches(const PulseServer& server) {
        return QTest::qWaitFor([&] { return server.TakesAStream(); }, 5000);
    }

    static void WriteSilentWave(const QString& path, int seconds) {
        constexpr quint32 kRate = 8000;
        const quint32 data = kRate * 2 * static_cast<quint32>(seconds);
        QByteArray bytes;
        const auto add32 = [&bytes](quint32 v) {
            for (int i = 0; i < 4; ++i)
                bytes.append(char((v >> (8 * i)) & 0xff));
        };
        const auto add16 = [&bytes](quint16 v) {
            bytes.append(char(v & 0xff));
            bytes.append(char(v >> 8));
        };
        bytes += "RIFF";
        add32(36 + data);
        bytes += "WAVEfmt ";
        add32(16);
        add16(1);  // PCM
        add16(1);  // mono
        add32(kRate);
        add32(kRate * 2);
        add16(2);
        add16(16);
        bytes += "data";
        add32(data);
        bytes.append(QByteArray(static_cast<qsizetype>(data), '\0'));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    std::optional<PulseServer> pulse_;
    std::optional<ScopedEnv> server_;
};

// The server killed under a playing track: the player comes to rest with the list whole and one
// report, the window goes on answering, and Play works again once a server is back.
TEST_F(SoundServerTest, ItsDeathStopsThePlayerOnceAndANewServerPlaysAgain) {
    LoadPaths({LongTrack(), Fixture("tone.wav")});
    const QList<QByteArray> paths = Tracks().Paths();
    Main().PlayClick();
    Settle();
    ASSERT_EQ(ThePlayer().State(), PlayerState::Playing);
    ASSERT_TRUE(StreamReaches(*pulse_));

    pulse_->Kill();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ThePlayer().State() == PlayerState::Stopped && !MP().IsOpen(); }, 3000));
    QTest::qWait(1500);  // time for a second report, which must not come
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("Zvukový výstup")))
        << dialogs.errors[0].toStdString();
    EXPECT_EQ(Tracks().Paths(), paths);
    EXPECT_FALSE(ThePlayer().TrackLoaded());

    PulseServer again;
    ASSERT_TRUE(again.Running()) << again.Failure().toStdString();
    const ScopedEnv address("PULSE_SERVER", again.Address().toUtf8());
    Main().PlayClick();
    Settle();
    EXPECT_EQ(ThePlayer().State(), PlayerState::Playing);
    EXPECT_TRUE(StreamReaches(again));
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(Tracks().Paths(), paths);
}

// Without any server the player may play on a silent output or say once why it cannot; either
// way the list stays whole and no file is taken for a bad one.
TEST_F(SoundServerTest, NoServerAtPlayKeepsTheList) {
    LoadPaths({LongTrack(), Fixture("tone.wav"), Fixture("tone.mp3")});
    const QList<QByteArray> paths = Tracks().Paths();
    pulse_->Kill();
    Main().PlayClick();
    Settle();
    EXPECT_EQ(Tracks().Paths(), paths);
    EXPECT_LE(dialogs.errors.size(), 1);
}

// A held media key: a hundred "next" calls at once. The window keeps answering (no gap between
// two turns of its event loop of a second or more), and the player ends on the track the count
// reaches, having opened far fewer than a hundred on the way.
TEST_F(SoundServerTest, ABurstOfNextCollapsesIntoTheLastTrack) {
    SessionBus bus;
    ASSERT_TRUE(bus.Started());
    MprisService mpris(ThePlayer(), Tracks(), Outside());
    ASSERT_TRUE(mpris.Publish(bus.Connection()));
    const QList<QByteArray> tracks = LongTracks(7);
    LoadPaths(tracks);
    Main().PlayClick();
    Settle();
    ASSERT_TRUE(StreamReaches(*pulse_));
    int opened = 0;
    QObject::connect(&MP(), &MediaPlayer::Opened, [&] { ++opened; });

    // A connection of its own, as the desktop's: calls on the service's own are made directly.
    QDBusConnection desktop = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("keys"));
    ASSERT_TRUE(desktop.isConnected());
    QElapsedTimer sinceTurn;
    qint64 longestGap = 0;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTurn.restart()); });
    sinceTurn.start();
    turns.start(20);
    constexpr int kCalls = 100;
    for (int i = 0; i < kCalls; ++i) {
        desktop.asyncCall(QDBusMessage::createMethodCall(
            QStringLiteral("org.mpris.MediaPlayer2.somnivo"),
            QStringLiteral("/org/mpris/MediaPlayer2"),
            QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Next")));
    }
    const QByteArray expected = tracks[kCalls % tracks.size()];
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return MP().IsOpen() && MP().NativeFileName() == expected; }, 10000));
    turns.stop();
    QDBusConnection::disconnectFromBus(QStringLiteral("keys"));

    EXPECT_LT(longestGap, 1000);
    EXPECT_EQ(ThePlayer().State(), PlayerState::Playing);
    EXPECT_LT(opened, kCalls / 4);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(Tracks().Paths(), tracks);
}

}  // namespace
