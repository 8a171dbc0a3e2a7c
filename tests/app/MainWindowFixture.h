#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/Application.h"
#include "app/PlayerPanel.h"
#include "app/Remote.h"
#include "app/TMain1.h"
#include "player/Player.h"
#include "playlist/TForm2.h"
#include "scheduler/TVarovani.h"
#include "support/Fakes.h"
#include "support/MediaFixtures.h"

// The windows of the program on doubles of every service (a fake clock, recorded dialogs and
// power), and a settings file in a temporary folder. A test may give the real power or
// notifications on a private bus before the windows are made.
class MainWindowFixture : public ::testing::Test, protected FakeServices {
  protected:
    void SetUp() override { clock.Set(12, 0, 0); }

    // The windows, once the automatic play list and the system's volume have been read.
    TMain1& Main() {
        if (!windows) {
            MakeWindows();
            EXPECT_TRUE(QTest::qWaitFor([this] {
                return windows->playlist->AutoPlayListIn() && windows->player.VolumeRead();
            })) << "the automatic play list or the system's volume was not read";
        }
        return *windows->main;
    }
    // The windows as the program makes them, the automatic play list still being read.
    void MakeWindows() {
        Services services = AllServices();
        windows = std::make_unique<ProgramWindows>(
            Services{services.clock, services.dialogs, realPower ? *realPower : power,
                     services.volume, services.desktop, services.system, services.mixer,
                     realNotifications ? *realNotifications : notifications},
            SettingsPath(), output);
    }
    // The main window's view of the player.
    PlayerPanel& Panel() { return Main().PlayerView(); }
    Player& ThePlayer() {
        Main();
        return windows->player;
    }
    TVarovani& Warning() {
        Main();
        return *windows->warning;
    }
    // What drives the program from outside its windows.
    Remote& Outside() {
        Main();
        return *windows->remote;
    }
    QString SettingsPath() const { return folder.filePath(QStringLiteral("somnivo.ini")); }
    // Lets the player finish opening what it was asked to play, a recovery chain included.
    void Settle() {
        // A recovery runs the file check first, which takes long under the address checks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ThePlayer().Engine().IsOpening(); }, 40000));
    }
    // Plays a generated tone as the only entry of the list, until it has opened.
    void PlayATone() {
        QString error;
        const QString media = MediaFixtureDir(&error);
        ASSERT_FALSE(media.isEmpty()) << error.toStdString();
        Main();
        windows->tracks.ClearTracks();
        windows->tracks.AppendTrack(QFile::encodeName(media + QStringLiteral("/tone.mp3")));
        ThePlayer().PlayEntry(0);
        Settle();
        ASSERT_TRUE(ThePlayer().TrackLoaded());
    }

    // Where the player sends sound: set before the windows are made.
    MediaOutput output = MediaOutput::Null;
    Power* realPower = nullptr;
    Notifications* realNotifications = nullptr;
    QTemporaryDir folder;
    std::unique_ptr<ProgramWindows> windows;
};
