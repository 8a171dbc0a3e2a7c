/*
 * Plays a real two-track list to its end and checks that the mocked logind gets exactly one
 * power-off request. The clock is the system's, sound goes to a null output, and dialogs, volume
 * and desktop services are fakes. Playback has to start before the switch is armed, because
 * playlist mode is refused while no track plays.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/Application.h"
#include "app/TMain1.h"
#include "controls/TRadioGroup.h"
#include "platform/Power.h"
#include "playlist/TForm2.h"
#include "scheduler/Switch.h"
#include "support/DBusMock.h"
#include "support/Fakes.h"
#include "support/MediaFixtures.h"

namespace {

// Real timers, engine and logind client: two tracks play, the list wraps, the machine powers off.
TEST(PlaylistModeEndToEnd, PowersOffOnceAfterTheListHasWrapped) {
    LogindMock logind;
    ASSERT_TRUE(logind.Started());
    QString error;
    const QString fixtures = MediaFixtureDir(&error);
    ASSERT_FALSE(fixtures.isEmpty()) << error.toStdString();
    QTemporaryDir folder;
    SystemClock clock;
    RecordingDialogs dialogs;
    FakeVolume volume;
    LogindPower power(logind.Connection());
    FakeServices others;
    ProgramWindows windows(Services{clock, dialogs, power, volume, others.desktop, others.system,
                                    others.mixer, others.notifications},
                           folder.filePath("s.ini"), MediaOutput::Null);
    TMain1& main = *windows.main;
    TrackList& tracks = windows.playlist->Tracks();
    tracks.ClearTracks();
    for (const char* name : {"tone.wav", "tune.mid"}) {
        tracks.AppendTrack(QFile::encodeName(QDir(fixtures).filePath(name)));
    }
    tracks.RenumberList();
    tracks.SetCurrentIndex(0);
    main.show();
    main.PlayClick();
    main.RadioGroup1->Item(2)->click();
    main.TheSwitch().SetAction(PowerActionOf(0));
    main.Spustit->click();
    // Arming completes once logind has answered the check over D-Bus, so the state is waited for,
    // not read right after the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.TheSwitch().IsActive(); }, 5000));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !logind.ActionCalls().isEmpty(); }, 20000));
    // Gives further ticks 1.5 s to send a second request; compared at once, the list could not
    // show a repeat.
    QTest::qWait(1500);
    EXPECT_EQ(logind.ActionCalls(), QStringList{"PowerOff(false)"});
    EXPECT_TRUE(main.TheSwitch().PlayListFinished());
    EXPECT_FALSE(main.TheSwitch().IsActive());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

}  // namespace
