#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>

#include "app/PlayerFixture.h"
#include "scheduler/Switch.h"
#include "taginfo/TForm4.h"
#include "taginfo/TagBytes.h"
#include "taginfo/TaggedTracks.h"

namespace {

// The information window over the main window on the real engine.
class InfoWindowTest : public PlayerFixture {
  protected:
    // A copy of a media fixture with an ID3v1 tag titled `title` at its end.
    QByteArray Tagged(const char* fixture, const char* name, const QByteArray& title) {
        QFile source(QFile::decodeName(Fixture(fixture)));
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile copy(path);
        EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(source.readAll() + TagBytes{.title = title, .year = "2004", .genre = 8}.Bytes());
        return QFile::encodeName(path);
    }
    void LoadPaths(const QList<QByteArray>& paths) {
        for (const QByteArray& path : paths) {
            Tracks().AppendTrack(path);
        }
        Tracks().RenumberList();
        Tracks().SetCurrentIndex(0);
    }
    TForm4& Open() {
        TForm4* window = Main().ShowTrackInfoWindow();
        Settle();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    static QStringList Fields(const TForm4& w) {
        return {w.Title->text(), w.Artist->text(), w.Album->text(),
                w.Year->text(),  w.Genre->text(),  w.Comment->text()};
    }
    static QStringList TagOf(const char* title) { return {title, "", "", "2004", "Jazz", ""}; }
    static const QStringList kEmpty;
};

const QStringList InfoWindowTest::kEmpty = {"", "", "", "", "", ""};

// The buttons move the current entry with the player's own rules and start nothing.
TEST_F(InfoWindowTest, StepButtonsMoveTheCurrentEntryAndLeaveThePlayingTrack) {
    const QList<QByteArray> paths = {Tagged("tone.mp3", "a.mp3", "First"),
                                     Tagged("tone.wav", "b.wav", "Second"),
                                     Tagged("tone.mp3", "c.mp3", "Third")};
    LoadPaths(paths);
    ThePlayer().PlayCurrentTrack();
    Settle();
    struct Case {
        const char* name;
        int from;
        bool next;
        int to;
        bool finished;
        const char* title;
    };
    const Case cases[] = {
        {"next", 0, true, 1, false, "Second"},
        {"next past the last wraps and finishes the list", 2, true, 0, true, "First"},
        {"previous", 2, false, 1, false, "Second"},
        {"previous before the first wraps to the last", 0, false, 2, false, "Third"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy finished(&ThePlayer(), &Player::PlaylistFinished);
        Tracks().SetCurrentIndex(c.from);
        TForm4& window = Open();
        Settle();
        (c.next ? window.SpeedButton3 : window.SpeedButton2)->click();
        Settle();
        EXPECT_EQ(Tracks().CurrentIndex(), c.to);
        EXPECT_EQ(window.Edit7->text(), QFile::decodeName(paths[c.to]));
        EXPECT_EQ(Fields(window), TagOf(c.title));
        EXPECT_EQ(!finished.isEmpty(), c.finished);
        EXPECT_EQ(MP().NativeFileName(), paths[0]);
        EXPECT_TRUE(MP().IsOpen());
        EXPECT_TRUE(ThePlayer().TrackLoaded());
        window.close();
    }
}

// Looking at the loaded track lets go of it for the read and plays it on from the same place,
// whatever state it was in.
TEST_F(InfoWindowTest, LookAtThePlayersFileGoesOnWhereItWas) {
    const QByteArray path = Tagged("tone.mp3", "playing.mp3", "Playing");
    LoadPaths({path});
    struct Case {
        const char* name;
        void (PlayerPanel::*put)();
    };
    const Case cases[] = {
        {"playing", nullptr},
        {"paused", &PlayerPanel::PauseClick},
        {"stopped", &PlayerPanel::StopClick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThePlayer().PlayCurrentTrack();
        Settle();
        MP().SetPosition(1000);
        MP().Play();
        if (c.put != nullptr) {
            (Panel().*c.put)();
        }
        const qint64 before = MP().Position();
        ASSERT_GE(before, 1000);

        TForm4& window = Open();
        Settle();
        EXPECT_EQ(window.Edit7->text(), QFile::decodeName(path));
        EXPECT_EQ(Fields(window), TagOf("Playing"));
        EXPECT_TRUE(MP().IsOpen());
        EXPECT_EQ(MP().NativeFileName(), path);
        EXPECT_GE(MP().Position(), before);
        EXPECT_TRUE(ThePlayer().TrackLoaded());
        EXPECT_TRUE(ThePlayer().IsPlaying());
        EXPECT_TRUE(QTest::qWaitFor([&] { return MP().Position() > before + 100; }, 5000));
        window.close();
    }
}

// A file that cannot be read shows no tag and leaves the player following its own track, so the
// list goes on to the next track and can reach its end.
TEST_F(InfoWindowTest, FailedReadOfAnotherEntryLeavesThePlayerFollowingItsTrack) {
    const QByteArray playing = Tagged("tone.wav", "playing.wav", "Playing");
    const char* unreadable[] = {"/no/such/file.mp3", "x.mp3" /* a directory */};
    for (const char* other : unreadable) {
        SCOPED_TRACE(other);
        Tracks().ClearTracks();
        const QByteArray bad = other[0] == '/' ? QByteArray(other) : Fixture(other);
        LoadPaths({playing, bad});
        QSignalSpy finished(&ThePlayer(), &Player::PlaylistFinished);
        ThePlayer().PlayCurrentTrack();
        Settle();

        TForm4& window = Open();
        Settle();
        EXPECT_EQ(Fields(window), TagOf("Playing"));
        window.SpeedButton3->click();
        Settle();
        EXPECT_EQ(window.Edit7->text(), QFile::decodeName(bad));
        EXPECT_EQ(Fields(window), kEmpty);
        EXPECT_TRUE(ThePlayer().TrackLoaded());
        EXPECT_EQ(MP().NativeFileName(), playing);

        RunToTheEnd();  // from the unreadable entry, the last: wraps to the first
        EXPECT_FALSE(finished.isEmpty());
        EXPECT_EQ(Tracks().CurrentIndex(), 0);
        EXPECT_TRUE(ThePlayer().TrackLoaded());
        window.close();
    }
}

TEST_F(InfoWindowTest, ThePlayersOwnFileGoneIsLeftToTheRecovery) {
    const QByteArray playing = Tagged("tone.wav", "vanishing.wav", "Gone");
    LoadPaths({playing, Fixture("tune.mid")});
    ThePlayer().PlayCurrentTrack();
    Settle();
    ASSERT_TRUE(QFile::remove(QFile::decodeName(playing)));

    TForm4& window = Open();
    Settle();
    EXPECT_EQ(Fields(window), kEmpty);
    EXPECT_TRUE(ThePlayer().TrackLoaded());
    EXPECT_EQ(MP().NativeFileName(), Fixture("tune.mid"));
    EXPECT_EQ(Tracks().Count(), 1);
    window.close();
}

TEST_F(InfoWindowTest, TheMenuCommandOpensAWindowOnTheHighlightedEntry) {
    LoadPaths({Tagged("tone.wav", "one.wav", "One"), Tagged("tone.mp3", "two.mp3", "Two")});
    Tracks().SetHighlight(1);
    Form2().ListBClick();  // a click makes the highlighted entry the current one
    Form2().Viewfileinfo1->trigger();
    const QList<TForm4*> windows = Form2().findChildren<TForm4*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(Fields(*windows[0]), TagOf("Two"));
    windows[0]->close();
}

TEST_F(InfoWindowTest, ListWithoutCurrentEntryShowsNothingUntilAStep) {
    const QByteArray path = Tagged("tone.mp3", "a.mp3", "First");
    LoadPaths({path});
    ThePlayer().PlayCurrentTrack();
    Settle();
    MP().SetPosition(1000);
    MP().Play();
    Tracks().SetCurrentIndex(-1);

    TForm4& window = Open();
    Settle();
    EXPECT_EQ(window.Edit7->text(), "");
    EXPECT_EQ(Fields(window), kEmpty);
    EXPECT_TRUE(ThePlayer().TrackLoaded());

    window.SpeedButton3->click();  // no current entry: the first becomes current, no wrap
    Settle();
    EXPECT_EQ(window.Edit7->text(), QFile::decodeName(path));
    EXPECT_EQ(Fields(window), TagOf("First"));
    EXPECT_FALSE(Main().TheSwitch().PlayListFinished());
    EXPECT_GE(MP().Position(), 1000);  // the player's file, looked at and played on

    Tracks().ClearTracks();
    window.SpeedButton2->click();
    Settle();
    EXPECT_EQ(window.Edit7->text(), "");
    EXPECT_EQ(Fields(window), kEmpty);
}

// A file without an ID3v1 tag shows its other tag's texts; one with an ID3v1 tag shows that tag
// alone, as before. The file is left as it was.
TEST_F(InfoWindowTest, FileWithoutID3v1ShowsItsOtherTag) {
    for (const TaggedTrack& track : TaggedTracks(fixtures_)) {
        SCOPED_TRACE(track.name);
        const QString path = track.WrittenInto(folder.path());
        ASSERT_FALSE(path.isEmpty());
        Tracks().ClearTracks();
        LoadPaths({QFile::encodeName(path)});

        TForm4& window = Open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Fields(window) == track.fields; }, 5000))
            << Fields(window).join('|').toStdString();
        QTest::qWait(50);  // nothing comes after
        EXPECT_EQ(Fields(window), track.fields);
        EXPECT_EQ(window.Edit7->text(), path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), track.contents);
        window.close();
    }
}

// A late read of the richer tag never covers what a later refresh shows.
TEST_F(InfoWindowTest, LateTagOfAnEarlierEntryIsNotShown) {
    const QList<TaggedTrack> tracks = TaggedTracks(fixtures_);
    const TaggedTrack& richer = tracks[1];  // ID3v2.4 with a cover
    const QString path = richer.WrittenInto(folder.path());
    ASSERT_FALSE(path.isEmpty());
    LoadPaths({QFile::encodeName(path), Tagged("tone.wav", "b.wav", "Second")});

    // No event is handled between the two looks: the first read can only come back after both.
    TForm4* window = Main().ShowTrackInfoWindow();
    window->SpeedButton3->click();
    QTest::qWait(300);
    EXPECT_EQ(Fields(*window), TagOf("Second"));
    window->close();
}

// Every look makes its own window; closing one hides it and lets it go, the others stay.
TEST_F(InfoWindowTest, SeveralWindowsOpenAtOnce) {
    const QList<QByteArray> paths = {Tagged("tone.wav", "a.wav", "First"),
                                     Tagged("tone.wav", "b.wav", "Second")};
    LoadPaths(paths);
    QPointer<TForm4> first = &Open();
    Tracks().SetCurrentIndex(1);
    QPointer<TForm4> second = &Open();
    ASSERT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(Fields(*first), TagOf("First"));
    EXPECT_EQ(Fields(*second), TagOf("Second"));

    second->SpeedButton3->click();  // refreshes only the window whose button it is
    Settle();
    EXPECT_EQ(Fields(*second), TagOf("First"));
    EXPECT_EQ(Fields(*first), TagOf("First"));
    second->SpeedButton3->click();
    Settle();
    EXPECT_EQ(Fields(*first), TagOf("First"));

    first->SpeedButton1->click();  // "OK"
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(Fields(*second), TagOf("Second"));

    second->close();  // the title bar's close box
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(Form2().findChildren<TForm4*>().isEmpty());
}

}  // namespace
