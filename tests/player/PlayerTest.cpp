#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "player/LeftOffPlace.h"
#include "player/Player.h"
#include "playlist/TrackList.h"
#include "support/Fakes.h"
#include "support/MediaFixtures.h"

namespace {

// The player alone: a list, the engine on null outputs, a recorded volume, and no window.
class PlayerAlone : public ::testing::Test {
  protected:
    void SetUp() override {
        QString error;
        media_ = MediaFixtureDir(&error);
        ASSERT_FALSE(media_.isEmpty()) << error.toStdString();
        const std::pair<void (Player::*)(), const char*> told[] = {
            {&Player::Opening, "opening"}, {&Player::Playing, "playing"},
            {&Player::Paused, "paused"},   {&Player::Stopped, "stopped"},
            {&Player::Ended, "ended"},     {&Player::PlaylistFinished, "finished"}};
        for (const auto& [signal, name] : told) {
            QObject::connect(&player, signal, &player, [this, name = name] { heard << name; });
        }
    }
    QByteArray Media(const char* name) const {
        return QFile::encodeName(QDir(media_).filePath(QString::fromLatin1(name)));
    }
    void WaitFor(PlayerState state) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.State() == state; }, 20000));
    }
    // Lets the open track reach its end and the next look notice it.
    void RunToTheEnd() {
        MediaPlayer& engine = player.Engine();
        engine.SetPosition(engine.Length() - 50);
        engine.Play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.Ended(); }, 5000));
        player.Follow();
    }

    TrackList tracks;
    FakeVolume volume;
    Player player{tracks, volume, MediaOutput::Null};
    QStringList heard;
    QString media_;
};

TEST_F(PlayerAlone, PlaysTheListThroughAndTellsEachStepOnce) {
    tracks.AppendTracks({Media("tone.wav"), Media("tone.mp3")});
    player.PlayEntry(0);
    WaitFor(PlayerState::Playing);
    EXPECT_EQ(heard, QStringList({"opening", "playing"}));
    EXPECT_EQ(player.TrackSerial(), 1);
    RunToTheEnd();
    WaitFor(PlayerState::Playing);
    EXPECT_EQ(player.NativeFileName(), Media("tone.mp3"));
    EXPECT_EQ(player.TrackSerial(), 2);
    RunToTheEnd();
    WaitFor(PlayerState::Playing);
    EXPECT_EQ(player.NativeFileName(), Media("tone.wav"));
    EXPECT_EQ(heard, QStringList({"opening", "playing", "ended", "opening", "playing", "ended",
                                  "finished", "opening", "playing"}));
}

// A length the media system only estimates moves by some milliseconds as the file plays; the
// track is told again when its length is learnt or has moved by a second, not at every move.
TEST_F(PlayerAlone, AnEstimatedLengthIsToldOnceLearnt) {
    tracks.AppendTracks({Media("drift.mp3")});
    player.PlayEntry(0);
    WaitFor(PlayerState::Playing);
    QSignalSpy told(&player, &Player::TrackChanged);
    QSignalSpy ended(&player, &Player::Ended);
    QSet<qint64> lengths;
    QElapsedTimer clock;
    clock.start();
    while (ended.isEmpty() && clock.elapsed() < 15000) {
        QTest::qWait(50);
        player.Follow();
        lengths << player.KnownLength();
    }
    lengths.remove(0);
    ASSERT_GE(lengths.size(), 3) << "the estimate did not move: nothing was tried";
    // Learnt, and the same track opened again after its end.
    EXPECT_LE(told.size(), 2);
}

TEST_F(PlayerAlone, ABadEntryIsSkippedWithoutAWindowToCheckTheList) {
    tracks.AppendTracks({"/nowhere/gone.mp3", Media("tone.wav")});
    player.PlayEntry(0);
    WaitFor(PlayerState::Playing);
    EXPECT_EQ(player.NativeFileName(), Media("tone.wav"));
    EXPECT_TRUE(player.Recovering());
    EXPECT_EQ(tracks.Count(), 2) << "only a check removes entries";
}

TEST_F(PlayerAlone, PauseStopAndAMoveKeepTheStatesTheButtonsShow) {
    tracks.AppendTrack(Media("tone.wav"));
    player.PlayEntry(0);
    WaitFor(PlayerState::Playing);
    QSignalSpy seeked(&player, &Player::Seeked);
    player.MoveToPosition(800);
    player.Pause();
    EXPECT_EQ(player.State(), PlayerState::Paused);
    player.MoveToPosition(500);  // a move while paused is where the resume starts
    EXPECT_EQ(player.State(), PlayerState::Paused);
    player.Pause();
    EXPECT_EQ(player.State(), PlayerState::Playing);
    ASSERT_EQ(seeked.size(), 3);
    EXPECT_EQ(seeked.last().first().toLongLong(), 500);
    heard.clear();
    player.Stop();
    EXPECT_FALSE(player.TrackLoaded());
    EXPECT_TRUE(player.IsOpen());
    // After Stop a move plays the file on while the player still counts as stopped; a second
    // Stop is told again, so its controls show it.
    player.MoveToPosition(300);
    EXPECT_TRUE(player.TrackLoaded());
    EXPECT_EQ(player.State(), PlayerState::Stopped);
    player.Stop();
    EXPECT_EQ(heard, QStringList({"stopped", "stopped"}));
}

TEST_F(PlayerAlone, TheVolumeIsWrittenOnlyWhenItChanges) {
    QSignalSpy changed(&player, &Player::VolumeChanged);
    struct Case {
        int asked;
        int level;
        bool written;
    };
    const Case cases[] = {
        {0, 0, false}, {100, 100, true}, {100, 100, false}, {300, 255, true}, {-5, 0, true}};
    for (const Case& c : cases) {
        const qsizetype before = volume.waveWrites.size();
        player.SetVolumeLevel(c.asked);
        EXPECT_EQ(player.VolumeLevel(), c.level) << c.asked;
        player.WaitForVolume();
        EXPECT_EQ(volume.waveWrites.size() - before, c.written ? 1 : 0) << c.asked;
    }
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(volume.midiWrites, volume.waveWrites);
}

// Where the music stopped for the night: the next Play of that track goes on 10 s before it,
// once; another track, or the user's Stop, forgets it, and the switch's own stop keeps it.
TEST_F(PlayerAlone, TheNextPlayOfTheTrackGoesOnWhereItStoppedForTheNight) {
    QTemporaryDir folder;
    LeftOffPlace place(folder.filePath(QStringLiteral("LeftOff.txt")));
    player.KeepLeftOffIn(&place);
    QSignalSpy resumed(&player, &Player::ResumedFrom);
    QSignalSpy seeked(&player, &Player::Seeked);
    tracks.AppendTracks({Media("tone.wav"), Media("tone.mp3")});

    place.Remember(Media("tone.wav"), 11500);
    player.PlayEntry(0);
    WaitFor(PlayerState::Playing);
    EXPECT_GE(player.Position(), 1500);
    ASSERT_EQ(resumed.size(), 1);
    EXPECT_EQ(resumed.first().first().toLongLong(), 1500);
    EXPECT_EQ(seeked.last().first().toLongLong(), 1500);
    EXPECT_FALSE(place.StartOf(Media("tone.wav"))) << "a place is gone on once";

    place.Remember(Media("tone.wav"), 11500);
    player.StopPlaying();  // the switch's stop
    EXPECT_TRUE(place.StartOf(Media("tone.wav")));
    player.PlayEntry(1);  // another track
    WaitFor(PlayerState::Playing);
    EXPECT_FALSE(place.StartOf(Media("tone.wav")));
    EXPECT_LT(player.Position(), 1500);

    place.Remember(Media("tone.mp3"), 11500);
    player.Stop();  // the user's
    EXPECT_FALSE(place.StartOf(Media("tone.mp3")));
    EXPECT_EQ(resumed.size(), 1);
    place.WaitForSaves();
}

}  // namespace
