/*
 * Runs the command that goes through the play list and removes files that cannot be played, using
 * a complete player and real media files. RunCheck() starts the command and samples its progress
 * label with a timer, which works because the command lets events through while it runs. The same
 * hook lets a test act in the middle of a check, by pressing the stop button or emptying the list.
 * The tests then look at what is left, how it is numbered and whether playback goes on.
 */
#include <QAction>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/PlayerFixture.h"

namespace {

class FileCheckTest : public PlayerFixture {
  protected:
    // Runs the command and returns the progress texts it showed, in order.
    QStringList RunCheck(const std::function<void(int)>& onStep = {}) {
        QStringList seen;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const QString text = Form2().Label2->text();
            // A text counts only while the progress box is visible, so one left from an earlier
            // run is not picked up, and a text seen twice in a row is stored once.
            if (Form2().GroupBox1->isVisible() && (seen.isEmpty() || seen.last() != text)) {
                seen << text;
                if (onStep) {
                    onStep(static_cast<int>(seen.size()));
                }
            }
        });
        // An interval of 0 fires whenever the event loop gets a turn. It has to start before
        // trigger(), which returns only when the check is over.
        watch.start(0);
        Form2().show();
        Form2().ClearBadFiles1->trigger();
        return seen;
    }
};

// Percentages are rounded up, so three files give 34, 67 and 100. In the last case the missing
// file is checked first at 1 of 4, or 25%; its removal leaves three entries, and the next step is
// 1 of 3, or 34%.
TEST_F(FileCheckTest, ShowsItsProgressFromTheLastEntryUp) {
    struct Case {
        std::initializer_list<const char*> files;
        QStringList progress;
        int left;
    };
    const Case cases[] = {
        {{"tone.wav", "tone.mp3", "tune.mid", "tone.wma"}, {"25%", "50%", "75%", "100%"}, 4},
        {{"tone.wav", "tune.rmi", "clip.avi"}, {"34%", "67%", "100%"}, 3},
        {{"tone.wav", "tone.mp3", "tune.mid", "/no/such.mp3"}, {"25%", "34%", "67%", "100%"}, 3},
    };
    for (const Case& c : cases) {
        Tracks().ClearTracks();
        Load(c.files);
        EXPECT_EQ(RunCheck(), c.progress);
        EXPECT_EQ(Tracks().Count(), c.left);
        EXPECT_FALSE(Form2().GroupBox1->isVisible());
        EXPECT_EQ(Form2().ProgressBar1->palette().color(QPalette::Highlight), QColor(0, 0, 128));
    }
}

TEST_F(FileCheckTest, RemovesExactlyTheBadFilesAndRenumbers) {
    Load({"tone.wav", "empty.mp3", "clip.mpg", "noise.mp3", "cut.wav", "x.mp3", "/missing.wav",
          "clip.mpeg", "vbr.mp3"});
    RunCheck();
    QList<QByteArray> expected;
    // Four of the nine entries go. The rest keep their order, so cut.wav moves from fifth to third
    // place.
    for (const char* name : {"tone.wav", "clip.mpg", "cut.wav", "clip.mpeg", "vbr.mp3"}) {
        expected << Fixture(name);
    }
    EXPECT_EQ(Tracks().Paths(), expected);
    EXPECT_EQ(Tracks().Text(2), "3. cut.wav");
    EXPECT_TRUE(Form2().windowTitle().contains("5"));
}

TEST_F(FileCheckTest, StopEndsTheCheckEarly) {
    Load({"tone.wav", "/missing1.mp3", "tone.mp3", "/missing2.mp3"});
    const QStringList seen = RunCheck([&](int step) {
        // At step 2 the label shows 34%: missing2.mp3 is already gone and tone.mp3 is next. The
        // stop comes before missing1.mp3 is reached, so that entry stays although its file does
        // not exist.
        if (step == 2) {
            Form2().Button1->click();
        }
    });
    EXPECT_EQ(seen, (QStringList{"25%", "34%"}));
    EXPECT_EQ(Tracks().Count(), 3);                  // the last one was removed before the stop
    EXPECT_EQ(Tracks().Text(1), "2. missing1.mp3");  // renumbered all the same
}

TEST_F(FileCheckTest, ThePlayersFileIsReopenedAndPlaysOnWhereItWas) {
    Load({"tone.wav", "tune.mid"});
    Tracks().SetCurrentIndex(1);
    ThePlayer().PlayCurrentTrack();
    Settle();
    MP().SetPosition(1200);
    ThePlayer().Follow();
    Settle();
    Panel().PauseClick();
    RunCheck();
    // A file reopened without restoring its place would start again near 0.
    EXPECT_GE(MP().Position(), 1200);
    // Passing 1300 shows that playback is running after the check, although PauseClick() came
    // before it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return MP().Position() > 1300; }, 5000));  // playing
    EXPECT_EQ(Tracks().Highlight(), 1);
}

TEST_F(FileCheckTest, AListEmptiedDuringTheCheckEndsItCleanly) {
    Load({"tone.wav", "tone.mp3", "tune.mid", "tone.wma"});
    RunCheck([&](int step) {
        if (step == 2) {
            // The entries vanish while the check still has some to visit. It must notice this,
            // hide its box and no longer report itself as running.
            Tracks().ClearTracks();
        }
    });
    EXPECT_EQ(Tracks().Count(), 0);
    EXPECT_FALSE(Form2().GroupBox1->isVisible());
    EXPECT_FALSE(Form2().CheckRunning());
}

}  // namespace
