#pragma once

#include <QDir>
#include <QLabel>
#include <QTest>
#include <vector>

#include "app/MainWindowFixture.h"
#include "playlist/TForm2.h"
#include "support/MediaFixtures.h"

// The main window on the real media engine with null outputs and the generated media files.
class PlayerFixture : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        QString error;
        fixtures_ = MediaFixtureDir(&error);
        ASSERT_FALSE(fixtures_.isEmpty()) << error.toStdString();
        Main();
        Tracks().ClearTracks();
    }

    TrackList& Tracks() { return windows->playlist->Tracks(); }
    TForm2& Form2() { return *windows->playlist; }
    QByteArray Fixture(const char* name) const {
        return QFile::encodeName(QDir(fixtures_).filePath(QString::fromLatin1(name)));
    }
    // Fills the list with fixtures (or other paths), numbered, the first entry current.
    void Load(const std::vector<const char*>& names) {
        for (const char* name : names) {
            Tracks().AppendTrack(name[0] == '/' ? QByteArray(name) : Fixture(name));
        }
        Tracks().RenumberList();
        Tracks().SetCurrentIndex(0);
        Tracks().SetHighlight(0);
    }
    QString Title() { return Panel().Panel11->text(); }
    // Lets the current track run to its end and the next tick notice it.
    void RunToTheEnd() {
        MP().SetPosition(MP().Length() - 50);
        MP().Play();
        // The end is the engine's end of the stream, which can come well after the last position.
        ASSERT_TRUE(QTest::qWaitFor([&] { return MP().Ended(); }, 5000));
        ThePlayer().Follow();
        Settle();
    }
    MediaPlayer& MP() { return ThePlayer().Engine(); }

    QString fixtures_;
};
