#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "app/PlayerFixture.h"
#include "controls/TSmoothBar.h"
#include "platform/IniFile.h"
#include "platform/WindowPlace.h"
#include "platform/WindowSight.h"
#include "player/LeftOffPlace.h"
#include "player/PlayerRules.h"
#include "scheduler/Switch.h"

namespace {

const QString kIdle = QStringLiteral("Přehrávač MP3 WAV WMA MID AVI MPEG");

class PlayerTest : public PlayerFixture {
  protected:
    // A copy of a fixture whose name is longer than the title panel, so that its title scrolls;
    // empty when it cannot be made.
    QByteArray LongTitledTrack(const QTemporaryDir& dir) const {
        const QString path =
            dir.filePath(QStringLiteral("Noční píseň o měsíci nad lesem a nad vodou.wav"));
        if (!dir.isValid() || !QFile::copy(QFile::decodeName(Fixture("tone.wav")), path)) {
            return {};
        }
        return QFile::encodeName(path);
    }
};

TEST_F(PlayerTest, ButtonsMoveThroughTheStates) {
    Load({"tone.wav", "tune.mid"});
    Tracks().SetCurrentIndex(-1);
    Tracks().SetHighlight(-1);
    Main().PlayClick();  // no current index: the first track
    Settle();
    EXPECT_EQ(Tracks().CurrentIndex(), 0);
    EXPECT_TRUE(ThePlayer().TrackLoaded());
    EXPECT_TRUE(ThePlayer().IsPlaying());
    EXPECT_EQ(Panel().TitleText, "tone.wav");
    Panel().ScrollTitle();
    EXPECT_EQ(Title(), "tone.wav");

    Panel().PauseClick();
    EXPECT_EQ(Title(), "Pauza");
    EXPECT_TRUE(ThePlayer().TrackLoaded());
    EXPECT_FALSE(ThePlayer().IsPlaying());
    ThePlayer().Follow();                       // the length is known
    Panel().BarMouseDown(Qt::LeftButton, 105);  // moves where the pause will end
    Panel().PauseClick();                       // resumes there
    EXPECT_TRUE(ThePlayer().IsPlaying());
    EXPECT_GE(MP().Position(), 700);

    Panel().StopClick();
    EXPECT_EQ(Title(), "Stop");
    EXPECT_FALSE(ThePlayer().TrackLoaded());
    EXPECT_EQ(Panel().Panel12->text(), "- - : - -");
    EXPECT_TRUE(MP().IsOpen());
    Panel().PauseClick();  // stopped: nothing
    EXPECT_EQ(Title(), "Stop");
    Panel().StopClick();

    Panel().NextClick();
    Settle();
    EXPECT_EQ(Tracks().CurrentIndex(), 1);
    EXPECT_EQ(Panel().TitleText, "tune.mid");
    EXPECT_FALSE(Main().TheSwitch().PlayListFinished());
    Panel().NextClick();  // from the last: wraps, nothing has played to its end
    Settle();
    EXPECT_EQ(Tracks().CurrentIndex(), 0);
    EXPECT_TRUE(Main().TheSwitch().PlayListFinished());
}

TEST_F(PlayerTest, ListOfOneTrackPlaysAgainAndSetsTheFlag) {
    Load({"tone.mp3"});
    ThePlayer().PlayCurrentTrack();
    Settle();
    ThePlayer().Follow();
    Settle();
    EXPECT_EQ(Panel().Bar->maximum(), MP().Length());
    RunToTheEnd();
    EXPECT_TRUE(Main().TheSwitch().PlayListFinished());
    EXPECT_TRUE(ThePlayer().TrackLoaded());
    EXPECT_LT(MP().Position(), 1000);
}

// A bad entry leaves the list, which shows its numbers and count at once, and play goes on with
// the entry that followed it; only after the last entry does the first follow, which finishes
// the list. Each reached through the recovery carries the mark.
TEST_F(PlayerTest, RecoveryGoesOnWithTheEntryAfterTheBadOne) {
    struct Case {
        const char* what;
        std::vector<const char*> list;
        int bad;
        const char* next;  // nullptr: nothing is left to play
        int nextIndex;
        int count;
        bool finished;
    };
    const Case cases[] = {
        {"first", {"/no/such/a.mp3", "tone.wav", "tune.mid"}, 0, "tone.wav", 0, 2, false},
        {"middle",
         {"tone.wav", "tune.mid", "empty.mp3", "tone.mp3", "tone.wav"},
         2,
         "tone.mp3",
         2,
         4,
         false},
        {"missing in the middle",
         {"tone.wav", "/no/such/file.mp3", "tune.mid"},
         1,
         "tune.mid",
         1,
         2,
         false},
        {"two in a row",
         {"tone.wav", "/no/such/b.wav", "noise.mp3", "tune.mid"},
         1,
         "tune.mid",
         1,
         2,
         false},
        {"another before it",
         {"/no/such/x.mp3", "tone.wav", "empty.mp3", "tune.mid"},
         2,
         "tune.mid",
         1,
         2,
         false},
        {"last", {"tone.wav", "tune.mid", "/no/such/c.mp3"}, 2, "tone.wav", 0, 2, true},
        {"all bad", {"empty.mp3", "noise.mp3", "/no/such/file.wav"}, 1, nullptr, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel().StopClick();
        Tracks().ClearTracks();
        QSignalSpy finished(&ThePlayer(), &Player::PlaylistFinished);
        Load(c.list);
        Tracks().SetCurrentIndex(c.bad);
        ThePlayer().PlayCurrentTrack();
        Settle();
        ASSERT_EQ(Tracks().Count(), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(Tracks().Text(i),
                      QStringLiteral("%1. %2").arg(i + 1).arg(ShownFileName(Tracks().Path(i))));
        }
        EXPECT_EQ(Form2().windowTitle(), QStringLiteral("Seznam: %1 skladeb").arg(c.count));
        EXPECT_EQ(!finished.isEmpty(), c.finished);
        EXPECT_EQ(ThePlayer().TrackLoaded(), c.next != nullptr);
        if (c.next == nullptr) {
            EXPECT_EQ(Title(), kIdle);
            continue;
        }
        EXPECT_EQ(Tracks().CurrentIndex(), c.nextIndex);
        EXPECT_EQ(MP().NativeFileName(), Fixture(c.next));
        EXPECT_EQ(Panel().TitleText, QString::fromLatin1(c.next) + " * ");
        EXPECT_EQ(Title(), MP().FileName());
    }
}

TEST_F(PlayerTest, RecoveryComesToRestOnAListOfBadFiles) {
    Load({"empty.mp3", "noise.mp3", "/no/such/file.wav", "x.mp3"});
    Main().PlayClick();
    Settle();
    EXPECT_EQ(Tracks().Count(), 0);
    EXPECT_FALSE(ThePlayer().TrackLoaded());
    EXPECT_FALSE(ThePlayer().IsPlaying());
    EXPECT_FALSE(MP().IsOpen());
    EXPECT_EQ(Title(), kIdle);
    ThePlayer().Follow();  // a stray tick finds nothing to report
    Settle();
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(PlayerTest, ATickThatCannotReadTheTrackRemovesItAndPlaysOn) {
    Load({"tone.wav", "tune.mid", "tone.mp3"});
    Tracks().SetCurrentIndex(1);
    Tracks().SetHighlight(1);
    ThePlayer().PlayCurrentTrack();
    Settle();
    MP().Close();  // the length can no longer be read, as with a length of 0
    ThePlayer().Follow();
    Settle();
    ASSERT_EQ(Tracks().Count(), 2);
    EXPECT_EQ(Tracks().Path(1), Fixture("tone.mp3"));
    EXPECT_EQ(Tracks().Text(1), "2. tone.mp3");
    EXPECT_EQ(Form2().windowTitle(), "Seznam: 2 skladeb");
    EXPECT_EQ(MP().NativeFileName(), Fixture("tone.mp3"));  // the check, then the one after
    EXPECT_EQ(Tracks().CurrentIndex(), 1);
    EXPECT_EQ(Panel().TitleText, "tone.mp3 * ");
    EXPECT_TRUE(ThePlayer().TrackLoaded());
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
        ThePlayer().PlayCurrentTrack();
        Settle();
        ASSERT_EQ(MP().Length(), 0) << "the case needs a length not known yet";
        Panel().Panel16->setText("100%");  // as the track before left it
        ThePlayer().Follow();
        Settle();
        EXPECT_EQ(Tracks().Count(), 2);
        EXPECT_EQ(Panel().Panel16->text(), "0%");
        EXPECT_EQ(Panel().Bar->value(), 0);
        EXPECT_EQ(MP().NativeFileName(), Fixture(name));
        EXPECT_EQ(Panel().TitleText, name);
        EXPECT_TRUE(ThePlayer().TrackLoaded());
    }
}

TEST_F(PlayerTest, ClearingTheListWhilePlayingEndsInIdle) {
    Load({"tone.wav", "tune.mid"});
    ThePlayer().PlayCurrentTrack();
    Settle();
    Tracks().ClearTracks();
    RunToTheEnd();
    EXPECT_FALSE(ThePlayer().TrackLoaded());
    EXPECT_FALSE(ThePlayer().IsPlaying());
    EXPECT_EQ(Title(), kIdle);
}

TEST_F(PlayerTest, PlayWithAnEmptyListOffersTheFileDialogAndPlaysNothing) {
    dialogs.openFiles = {QFile::decodeName(Fixture("tone.wav"))};
    Main().PlayClick();
    Settle();
    EXPECT_EQ(Tracks().Count(), 1);
    EXPECT_FALSE(ThePlayer().TrackLoaded());
    EXPECT_EQ(dialogs.filters.size(), 1);
}

// A click seeks to where it falls on the bar, whatever width the window was given.
TEST_F(PlayerTest, SeekingLandsWhereTheClickFallsOnTheBar) {
    for (const int width : {365, 465}) {
        SCOPED_TRACE(width);
        windows.reset();
        IniFile(SettingsPath()).WriteInteger(QByteArrayLiteral("Nastaven\xED"), "Width", width);
        ASSERT_EQ(PlaceOf(Main()).width, width);
        Tracks().ClearTracks();
        Load({"tone.wav"});
        ThePlayer().PlayCurrentTrack();
        Settle();
        ThePlayer().Follow();
        Settle();
        ASSERT_EQ(Panel().Bar->maximum(), 2000);
        Panel().PauseClick();
        for (const auto& [x, ms] : {std::pair{150, 1000}, {75, 500}, {299, 1993}, {0, 0}}) {
            Panel().BarMouseDown(Qt::LeftButton, x);
            EXPECT_EQ(Panel().Bar->value(), ms) << x;
        }
        Panel().BarMouseDown(Qt::LeftButton, 150);
        EXPECT_EQ(Title(), "Pauza");
        Panel().BarMouseDown(Qt::RightButton, 10);
        EXPECT_EQ(Panel().Bar->value(), 1000);
        Panel().StopClick();
        Panel().BarMouseDown(Qt::LeftButton, 0);
        EXPECT_TRUE(ThePlayer().TrackLoaded());
        EXPECT_FALSE(ThePlayer().IsPlaying());
        EXPECT_EQ(Title(), "Stop");
    }
}

// An MP3 without a length header shows its bar at the start until the length is known; paused
// then, it goes on where it stood, not at the start.
TEST_F(PlayerTest, PausedBeforeTheLengthIsKnownGoesOnWhereItStood) {
    for (const char* name : {"bare-cbr-44k-stereo.mp3", "bare-vbr-22k-stereo.mp3"}) {
        SCOPED_TRACE(name);
        Tracks().ClearTracks();
        Load({name});
        ThePlayer().PlayCurrentTrack();
        Settle();
        // The engine learns the length some 400 ms in: the pause comes well before that.
        ASSERT_TRUE(QTest::qWaitFor([&] { return MP().Position() >= 30; }, 5000));
        ThePlayer().Follow();
        ASSERT_EQ(MP().Length(), 0) << "the case needs a length not known yet";
        ASSERT_EQ(Panel().Bar->value(), 0);
        Panel().PauseClick();
        const qint64 paused = MP().Position();
        ASSERT_GE(paused, 30);
        Main().PlayClick();
        EXPECT_GE(MP().Position(), paused - 1);
        EXPECT_TRUE(ThePlayer().IsPlaying());
        Panel().StopClick();
    }
}

// The volume bar takes the wheel the way it turns: up is louder, down quieter; a wheel set the
// other way round by the system turns the same, and parts of a notch add up.
TEST_F(PlayerTest, WheelUpMakesItLouder) {
    struct Case {
        std::vector<int> angles;
        bool inverted;
        int change;
    };
    const int notch = QApplication::wheelScrollLines();
    const Case cases[] = {
        {{120}, false, notch},    {{-120}, false, -notch},          {{120}, true, -notch},
        {{60, 60}, false, notch}, {{-40, -40, -40}, false, -notch},
    };
    for (const Case& c : cases) {
        Panel().ScrollBar1->setValue(100);
        for (const int angle : c.angles) {
            QWheelEvent wheel(QPointF(10, 6), QPointF(10, 6), QPoint(), QPoint(0, angle),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, c.inverted);
            QApplication::sendEvent(Panel().ScrollBar1, &wheel);
        }
        EXPECT_EQ(Panel().ScrollBar1->value(), 100 + c.change) << c.angles.front();
        EXPECT_EQ(Panel().Panel13->text(),
                  PlayerRules::PercentText(100 + c.change, Panel().ScrollBar1->maximum()));
    }
}

TEST_F(PlayerTest, TimeDisplayCountsOrRemains) {
    Load({"tone.wav"});
    ThePlayer().PlayCurrentTrack();
    Settle();
    MP().SetPosition(1500);
    ThePlayer().Follow();
    Settle();
    EXPECT_EQ(Panel().Panel12->text(), "00:01 ");
    EXPECT_EQ(Panel().Panel16->text(), "75%");
    Panel().Panel12Click();
    EXPECT_EQ(Panel().TimeDisplayMode, "elapsed");
    ThePlayer().Follow();
    Settle();
    EXPECT_EQ(Panel().Panel12->text(), "- 00:00 ");
    Panel().Panel12MouseMove();
    EXPECT_EQ(Panel().Panel12->toolTip(), "Čas zbývající");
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return windows.player.VolumeRead(); }));
        windows.player.WaitForVolume();
        EXPECT_EQ(windows.main->PlayerView().ScrollBar1->value(), c.bar);
        EXPECT_EQ(windows.main->PlayerView().Panel13->text(), c.percent);
        EXPECT_EQ(volume.waveWrites.size(), c.writes ? 1 : 0);
        EXPECT_EQ(volume.midiWrites, volume.waveWrites);
        if (c.writes) {
            EXPECT_EQ(volume.waveWrites[0], c.wave);
        }
        windows.main->PlayerView().ScrollBar1->setValue(255);
        windows.player.WaitForVolume();
        EXPECT_EQ(volume.waveWrites.last(), 0xFFFFFFFFu);
        EXPECT_EQ(windows.main->PlayerView().Panel13->text(), "100%");
    }
}

// A volume whose server does not answer until the test lets it.
class HungVolume : public FakeVolume {
  public:
    quint32 WaveVolume() override {
        std::unique_lock lock(mutex_);
        answer_.wait(lock, [this] { return answering_; });
        return wave;
    }
    void Answer() {
        const std::lock_guard lock(mutex_);
        answering_ = true;
        answer_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable answer_;
    bool answering_ = false;
};

// A sound server that does not answer holds up neither the start nor the volume bar; the user's
// level, set meanwhile, stands when the server answers at last.
TEST(PlayerVolume, AHungSoundServerHoldsUpNothing) {
    for (const bool userFirst : {false, true}) {
        SCOPED_TRACE(userFirst ? "the user sets a level first" : "the server answers first");
        FakeClock clock;
        RecordingDialogs dialogs;
        RecordingPower power;
        HungVolume volume;
        volume.wave = (128u * 257) | (128u * 257) << 16;
        FakeServices others;
        ProgramWindows windows(Services{clock, dialogs, power, volume, others.desktop,
                                        others.system, others.mixer, others.notifications},
                               QString(), MediaOutput::Null);
        QTest::qWait(50);
        EXPECT_FALSE(windows.player.VolumeRead());
        if (userFirst) {
            windows.main->PlayerView().ScrollBar1->setValue(200);  // at once
        }
        volume.Answer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return windows.player.VolumeRead(); }));
        windows.player.WaitForVolume();
        EXPECT_EQ(windows.main->PlayerView().ScrollBar1->value(), userFirst ? 200 : 128);
        EXPECT_EQ(volume.waveWrites.last(),
                  userFirst ? (200u * 257) | (200u * 257) << 16 : volume.wave);
    }
}

// The title panel says where a track stopped for the night goes on, until the player's next look.
TEST_F(PlayerTest, ATrackGoingOnWhereItStoppedSaysSoInTheTitlePanel) {
    ASSERT_NE(windows->leftOff, nullptr);
    Load({"tone.wav"});
    windows->leftOff->Remember(Fixture("tone.wav"), 11500);
    Main().show();
    ThePlayer().PlayEntry(0);
    Settle();
    EXPECT_EQ(Title(), QStringLiteral("Pokračuji od 0:01"));
    EXPECT_FALSE(Panel().Timer2.isActive());
    EXPECT_GE(Panel().Bar->value(), 1500);
    ThePlayer().Follow();
    EXPECT_TRUE(Panel().Timer2.isActive());
    windows->leftOff->WaitForSaves();
}

// The title scrolls only while a track plays and the window is there to be seen: hidden in the
// notification area, minimised or covered, its timer would wake the program for nobody.
TEST_F(PlayerTest, TheTitleScrollsOnlyWhileItCanBeSeen) {
    QTemporaryDir dir;
    const QByteArray track = LongTitledTrack(dir);
    ASSERT_FALSE(track.isEmpty());
    Load({track.constData()});
    ThePlayer().PlayEntry(0);
    Settle();
    ASSERT_TRUE(ThePlayer().IsPlaying());
    EXPECT_FALSE(Panel().Timer2.isActive()) << "never shown yet";
    struct Step {
        const char* what;
        std::function<void(TMain1&)> take;
        bool scrolls;
    };
    const Step steps[] = {
        {"shown", [](TMain1& main) { main.show(); }, true},
        {"hidden in the notification area", [](TMain1& main) { main.hide(); }, false},
        {"brought back by the tray icon", [](TMain1& main) { main.TrayIconClick(); }, true},
        {"minimised", [](TMain1& main) { main.showMinimized(); }, false},
        {"restored", [](TMain1& main) { main.showNormal(); }, true},
        {"covered by other windows", [](TMain1& main) { main.Sight().SetCovered(true); }, false},
        {"uncovered", [](TMain1& main) { main.Sight().SetCovered(false); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.take(Main());
        QApplication::processEvents();
        EXPECT_EQ(Panel().Timer2.isActive(), step.scrolls);
    }
    Panel().PauseClick();
    EXPECT_FALSE(Panel().Timer2.isActive()) << "paused";
    Panel().PauseClick();
    EXPECT_TRUE(Panel().Timer2.isActive()) << "playing again";
    Main().showMinimized();
    Panel().PauseClick();
    Panel().PauseClick();
    EXPECT_FALSE(Panel().Timer2.isActive()) << "playing again while minimised";
}

// A title longer than the panel scrolls five times a second; one that fits is written once and
// stands, with no tick after it.
TEST_F(PlayerTest, OnlyATitleLongerThanThePanelKeepsItsTimer) {
    QTemporaryDir dir;
    struct Case {
        QByteArray path;
        bool scrolls;
    };
    const Case cases[] = {{Fixture("tone.wav"), false}, {LongTitledTrack(dir), true}};
    ASSERT_FALSE(cases[1].path.isEmpty());
    Main().show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Tracks().ClearTracks();
        Load({c.path.constData()});
        ThePlayer().PlayEntry(0);
        Settle();
        ASSERT_TRUE(ThePlayer().IsPlaying());
        QTest::qWait(500);
        const QString shown = Title();
        EXPECT_TRUE(shown.contains(QStringLiteral(".wav"))) << shown.toStdString();
        EXPECT_EQ(Panel().Timer2.isActive(), c.scrolls);
        QTest::qWait(300);
        EXPECT_EQ(Title() != shown, c.scrolls);
    }
}

}  // namespace
