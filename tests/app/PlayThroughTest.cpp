// Lists that play through on their own, with real timers, on the null output and on a private
// sound server (also one that is slow to take a stream), as a user leaves them playing.
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <optional>

#include "app/PlayerFixture.h"
#include "support/PulseServer.h"
#include "support/ScopedEnv.h"
#include "support/SlowSocketProxy.h"

namespace {

enum class Server { None, Pulse, SlowPulse };

struct PlayThroughCase {
    const char* name;
    Server server;
    int wraps;  // how often the list plays through
};

// What a track did before the next one took over.
struct Played {
    QByteArray path;
    QString title;
    qint64 position;
    qint64 length;
};

// MP3s without a length header, after one with a known length; each plays to its end.
const char* const kList[] = {"tone.wav", "bare-cbr-44k-stereo.mp3", "bare-cbr-22k-mono.mp3",
                             "bare-vbr-44k-mono.mp3", "bare-vbr-22k-stereo.mp3"};

class PlayThroughTest : public ::testing::TestWithParam<PlayThroughCase>, protected FakeServices {
  protected:
    void SetUp() override {
        QString error;
        fixtures_ = MediaFixtureDir(&error);
        ASSERT_FALSE(fixtures_.isEmpty()) << error.toStdString();
        if (GetParam().server != Server::None) {
            StartServer();
        }
        windows_ = std::make_unique<ProgramWindows>(
            AllServices(), folder_.filePath(QStringLiteral("s.ini")),
            GetParam().server == Server::None ? MediaOutput::Null : MediaOutput::System);
        TrackList& tracks = windows_->playlist->Tracks();
        tracks.ClearTracks();
        for (const char* name : kList) {
            tracks.AppendTrack(QFile::encodeName(QDir(fixtures_).filePath(name)));
        }
        tracks.RenumberList();
    }

    void StartServer() {
        pulse_.emplace();
        ASSERT_TRUE(pulse_->Running()) << pulse_->Failure().toStdString();
        QString address = pulse_->Address();
        if (GetParam().server == Server::SlowPulse) {
            proxy_.emplace(address.mid(QStringLiteral("unix:").size()), 1500);
            ASSERT_TRUE(proxy_->Listening());
            address = QStringLiteral("unix:") + proxy_->Path();
            // The proxy passes no descriptors, so the sound goes through the socket itself.
            QFile config(folder_.filePath(QStringLiteral("client.conf")));
            ASSERT_TRUE(config.open(QIODevice::WriteOnly));
            config.write("enable-shm = no\n");
            config.close();
            clientConfig_.emplace("PULSE_CLIENTCONFIG", QFile::encodeName(config.fileName()));
        }
        server_.emplace("PULSE_SERVER", address.toUtf8());
    }

    // Follows the player until the list has wrapped `wraps` times; the tracks in the order they
    // played.
    QList<Played> FollowUntilWrapped(int wraps) {
        TMain1& main = *windows_->main;
        QList<Played> played;
        QElapsedTimer sinceServerAsked;
        sinceServerAsked.start();
        QSignalSpy wrapped(&windows_->player, &Player::PlaylistFinished);
        const bool done = QTest::qWaitFor(
            [&] {
                MediaPlayer& mp = windows_->player.Engine();
                if (mp.IsOpen() &&
                    (played.isEmpty() || played.last().path != mp.NativeFileName())) {
                    played << Played{mp.NativeFileName(), main.PlayerView().TitleText, 0, 0};
                }
                if (mp.IsOpen() && mp.NativeFileName() == played.last().path) {
                    played.last().position = mp.Position();
                    played.last().length = mp.Length();
                }
                if (pulse_ && !streamSeen_ && sinceServerAsked.elapsed() > 500) {
                    streamSeen_ = pulse_->TakesAStream();
                    sinceServerAsked.restart();
                }
                // The first track again, once it has opened after the last wrap.
                return wrapped.count() == wraps && mp.IsOpen();
            },
            wraps * 40000);
        EXPECT_TRUE(done) << "the list did not play through";
        return played;
    }

    QString fixtures_;
    std::optional<PulseServer> pulse_;
    std::optional<SlowSocketProxy> proxy_;
    std::optional<ScopedEnv> server_;
    std::optional<ScopedEnv> clientConfig_;
    QTemporaryDir folder_;
    std::unique_ptr<ProgramWindows> windows_;
    bool streamSeen_ = false;
};

TEST_P(PlayThroughTest, EveryTrackPlaysToItsEndAndTheListStaysWhole) {
    const PlayThroughCase& c = GetParam();
    TrackList& tracks = windows_->playlist->Tracks();
    const QList<QByteArray> paths = tracks.Paths();
    windows_->main->PlayClick();
    const QList<Played> played = FollowUntilWrapped(c.wraps);

    EXPECT_EQ(tracks.Paths(), paths);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    // Each in its turn, wrapping to the first, and none cut short or reached by a recovery.
    ASSERT_EQ(played.size(), c.wraps * paths.size() + 1);
    for (int i = 0; i < played.size(); ++i) {
        const QByteArray& path = paths[i % paths.size()];
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(played[i].path, path);
        EXPECT_EQ(played[i].title, QFile::decodeName(FileNamePart(path)));
        if (i + 1 < played.size()) {
            // The last look may come a moment before the end when the machine is busy; a track
            // cut short or skipped by a recovery stops far earlier.
            EXPECT_NEAR(played[i].position, played[i].length, 500);
            EXPECT_NEAR(played[i].length, 2000, 300);
        }
    }
    EXPECT_TRUE(windows_->player.TrackLoaded());
    if (pulse_) {
        EXPECT_TRUE(streamSeen_) << "no stream reached the sound server";
    }
}

const PlayThroughCase kCases[] = {
    {"NullOutput", Server::None, 2},
    {"SoundServer", Server::Pulse, 2},
    {"SlowSoundServer", Server::SlowPulse, 1},
};

INSTANTIATE_TEST_SUITE_P(Outputs, PlayThroughTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
