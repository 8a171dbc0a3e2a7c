#include <QProgressBar>
#include <QScrollBar>

#include "app/PlayerFixture.h"
#include "scheduler/Switch.h"

namespace {

const QString kIdle = QStringLiteral("Přehrávač MP3 WAV WMA MID AVI MPEG");

class PlayerTest : public PlayerFixture {};

TEST_F(PlayerTest, ButtonsMoveThroughTheStates) {
    Load({"tone.wav", "tune.mid"});
    Tracks().SetCurrentIndex(-1);
    Tracks().SetHighlight(-1);
    Main().PlayClick();  // no current index: the first track
    Settle();
    EXPECT_EQ(Tracks().CurrentIndex(), 0);
    EXPECT_TRUE(Main().Timer11.isActive());
    EXPECT_TRUE(Main().Timer2.isActive());
    EXPECT_EQ(Main().TitleText, "tone.wav");
    Main().ScrollTitle();
    EXPECT_EQ(Title(), "tone.wav");

    Main().PauseClick();
    EXPECT_EQ(Title(), "Pauza");
    EXPECT_TRUE(Main().Timer11.isActive());
    EXPECT_FALSE(Main().Timer2.isActive());
    Main().Bar->setMaximum(2000);
    Main().Bar->setValue(700);
    Main().PauseClick();  // resumes at the bar
    EXPECT_TRUE(Main().Timer2.isActive());
    EXPECT_GE(MP().Position(), 700);

    Main().StopClick();
    EXPECT_EQ(Title(), "Stop");
    EXPECT_FALSE(Main().Timer11.isActive());
    EXPECT_EQ(Main().Panel12->text(), "- - : - -");
    EXPECT_TRUE(MP().IsOpen());
    Main().PauseClick();  // stopped: nothing
    EXPECT_EQ(Title(), "Stop");
    Main().StopClick();

    Main().NextClick();
    Settle();
    EXPECT_EQ(Tracks().CurrentIndex(), 1);
    EXPECT_EQ(Main().TitleText, "tune.mid");
    EXPECT_FALSE(Main().TheSwitch().PlayListFinished());
    Main().NextClick();  // from the last: wraps, nothing has played to its end
    Settle();
    EXPECT_EQ(Tracks().CurrentIndex(), 0);
    EXPECT_TRUE(Main().TheSwitch().PlayListFinished());
}

TEST_F(PlayerTest, ListOfOneTrackPlaysAgainAndSetsTheFlag) {
    Load({"tone.mp3"});
    Main().PlayCurrentTrack();
    Settle();
    Main().Timer11Timer();
    Settle();
    EXPECT_EQ(Main().Bar->maximum(), MP().Length());
    RunToTheEnd();
    EXPECT_TRUE(Main().TheSwitch().PlayListFinished());
    EXPECT_TRUE(Main().Timer11.isActive());
    EXPECT_LT(MP().Position(), 1000);
}

TEST_F(PlayerTest, MissingFileIsRemovedAndPlayGoesOnFromTheFirstWithAMark) {
    Load({"tone.wav", "/no/such/file.mp3", "tune.mid"});
    Tracks().SetCurrentIndex(1);
    Main().PlayCurrentTrack();
    Settle();
    ASSERT_EQ(Tracks().Count(), 2);
    EXPECT_EQ(Tracks().Path(0), Fixture("tone.wav"));
    EXPECT_EQ(Tracks().CurrentIndex(), 0);
    EXPECT_EQ(Main().TitleText, "tone.wav * ");
    EXPECT_EQ(Title(), MP().FileName());
    EXPECT_TRUE(Main().Timer11.isActive());
}

TEST_F(PlayerTest, RecoveryComesToRestOnAListOfBadFiles) {
    Load({"empty.mp3", "noise.mp3", "/no/such/file.wav", "x.mp3"});
    Main().PlayClick();
    Settle();
    EXPECT_EQ(Tracks().Count(), 0);
    EXPECT_FALSE(Main().Timer11.isActive());
    EXPECT_FALSE(Main().Timer2.isActive());
    EXPECT_FALSE(MP().IsOpen());
    EXPECT_EQ(Title(), kIdle);
    Main().Timer11Timer();  // a stray tick finds nothing to report
    Settle();
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(PlayerTest, ATickThatCannotReadTheTrackRemovesItAndPlaysOn) {
    Load({"tone.wav", "tune.mid", "tone.mp3"});
    Tracks().SetCurrentIndex(1);
    Tracks().SetHighlight(1);
    Main().PlayCurrentTrack();
    Settle();
    MP().Close();  // the length can no longer be read, as with a length of 0
    Main().Timer11Timer();
    Settle();
    ASSERT_EQ(Tracks().Count(), 2);
    EXPECT_EQ(Tracks().Path(1), Fixture("tone.mp3"));
    EXPECT_EQ(MP().NativeFileName(), Fixture("tone.wav"));  // the check, then the first track
    EXPECT_EQ(Main().TitleText, "tone.wav * ");
    EXPECT_TRUE(Main().Timer11.isActive());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// An MP3 without a length header has none to tell at its start: a tick then is no failure and
// no end.
TEST_F(PlayerTest, ATickBeforeTheLengthIsKnownKeepsTheTrackPlaying) {
    for (const char* name : {"bare-cbr-44k-stereo.mp3", "bare-cbr-22k-mono.mp3",
                             "bare-vbr-44k-mono.mp3", "bare-vbr-22k-stereo.mp3"}) {
        SCOPED_TRACE(name);
        Tracks().ClearTracks();
        Load({"tone.wav", name});
        Tracks().SetCurrentIndex(1);
        Main().PlayCurrentTrack();
        Settle();
        ASSERT_EQ(MP().Length(), 0) << "the case needs a length not known yet";
        Main().Panel16->setText("100%");  // as the track before left it
        Main().Timer11Timer();
        Settle();
        EXPECT_EQ(Tracks().Count(), 2);
        EXPECT_EQ(Main().Panel16->text(), "0%");
        EXPECT_EQ(Main().Bar->value(), 0);
        EXPECT_EQ(MP().NativeFileName(), Fixture(name));
        EXPECT_EQ(Main().TitleText, name);
        EXPECT_TRUE(Main().Timer11.isActive());
    }
}

TEST_F(PlayerTest, ClearingTheListWhilePlayingEndsInIdle) {
    Load({"tone.wav", "tune.mid"});
    Main().PlayCurrentTrack();
    Settle();
    Tracks().ClearTracks();
    RunToTheEnd();
    EXPECT_FALSE(Main().Timer11.isActive());
    EXPECT_FALSE(Main().Timer2.isActive());
    EXPECT_EQ(Title(), kIdle);
}

TEST_F(PlayerTest, PlayWithAnEmptyListOffersTheFileDialogAndPlaysNothing) {
    dialogs.openFiles = {QFile::decodeName(Fixture("tone.wav"))};
    Main().PlayClick();
    Settle();
    EXPECT_EQ(Tracks().Count(), 1);
    EXPECT_FALSE(Main().Timer11.isActive());
    EXPECT_EQ(dialogs.filters.size(), 1);
}

TEST_F(PlayerTest, SeekingOnTheBarFollowsTheWindowsWidth) {
    Load({"tone.wav"});
    Main().PlayCurrentTrack();
    Settle();
    Main().Timer11Timer();
    Settle();
    Main().PauseClick();
    Main().BarMouseDown(Qt::LeftButton, 149);  // 2000 / 298 * 149
    EXPECT_EQ(Main().Bar->value(), 1000);
    EXPECT_EQ(Title(), "Pauza");
    Main().BarMouseDown(Qt::RightButton, 10);
    EXPECT_EQ(Main().Bar->value(), 1000);
    Main().StopClick();
    Main().BarMouseDown(Qt::LeftButton, 0);
    EXPECT_TRUE(Main().Timer11.isActive());
    EXPECT_FALSE(Main().Timer2.isActive());
    EXPECT_EQ(Title(), "Stop");
}

TEST_F(PlayerTest, TimeDisplayCountsOrRemains) {
    Load({"tone.wav"});
    Main().PlayCurrentTrack();
    Settle();
    MP().SetPosition(1500);
    Main().Timer11Timer();
    Settle();
    EXPECT_EQ(Main().Panel12->text(), "00:01 ");
    EXPECT_EQ(Main().Panel16->text(), "75%");
    Main().Panel12Click();
    EXPECT_EQ(Main().TimeDisplayMode, "elapsed");
    Main().Timer11Timer();
    Settle();
    EXPECT_EQ(Main().Panel12->text(), "- 00:00 ");
    Main().Panel12MouseMove();
    EXPECT_EQ(Main().Panel12->toolTip(), "Čas zbývající");
}

TEST(PlayerVolume, StartUpReadsTheLevelAndWritesItBack) {
    struct Case {
        quint32 wave;
        int bar;
        const char* percent;
        bool writes;
    };
    const Case cases[] = {
        {(128u * 257) | (128u * 257) << 16, 128, "50%", true},
        {65535u, 0, "0%", false},  // left full, right silent
        {0, 0, "0%", false},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        RecordingDialogs dialogs;
        RecordingPower power;
        FakeVolume volume;
        volume.wave = c.wave;
        FakeServices others;
        ProgramWindows windows(Services{clock, dialogs, power, volume, others.desktop,
                                        others.system, others.mixer, others.notifications},
                               QString(), MediaOutput::Null);
        EXPECT_EQ(windows.main->ScrollBar1->value(), c.bar);
        EXPECT_EQ(windows.main->Panel13->text(), c.percent);
        EXPECT_EQ(volume.waveWrites.size(), c.writes ? 1 : 0);
        EXPECT_EQ(volume.midiWrites, volume.waveWrites);
        if (c.writes) {
            EXPECT_EQ(volume.waveWrites[0], c.wave);
        }
        windows.main->ScrollBar1->setValue(255);
        EXPECT_EQ(volume.waveWrites.last(), 0xFFFFFFFFu);
        EXPECT_EQ(windows.main->Panel13->text(), "100%");
    }
}

}  // namespace
