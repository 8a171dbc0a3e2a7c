/*
 * Runs the whole switch-off path in real time: a click starts a three-second countdown in the main
 * window, the program's own timers carry it to zero, and the power client calls a mock logind on
 * its own bus. Only the volume, the dialogs and the desktop services are replaced, so the test
 * takes several seconds and waits on conditions with generous limits.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/Application.h"
#include "app/TMain1.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Power.h"
#include "scheduler/Switch.h"
#include "scheduler/TimeValue.h"
#include "support/DBusMock.h"
#include "support/Fakes.h"

namespace {

// The real clock, timers and logind client against the mock logind: a three-second countdown.
TEST(SwitchOffEndToEnd, CountdownPowersOffOnceThroughLogind) {
    LogindMock logind;
    ASSERT_TRUE(logind.Started());
    QTemporaryDir folder;
    // The clock and the services are declared before the windows and so are destroyed after them.
    SystemClock clock;
    RecordingDialogs dialogs;
    LogindPower power(logind.Connection());
    const QString settings = folder.filePath(QStringLiteral("somnivo.ini"));
    FakeVolume volume;
    FakeServices others;
    ProgramWindows windows(Services{clock, dialogs, power, volume, others.desktop, others.system,
                                    others.mixer, others.notifications},
                           settings, MediaOutput::Null);
    TMain1& main = *windows.main;
    main.show();
    main.RadioGroup1->Item(1)->click();
    main.TheSwitch().SetAction(PowerActionOf(0));
    main.TheSwitch().SetDuration(TimeValue::FromHms(0, 0, 3));

    QElapsedTimer elapsed;
    elapsed.start();
    QTest::mouseClick(main.Spustit, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.TheSwitch().IsActive(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logind.ActionCalls().isEmpty(); }, 15000));
    const qint64 firedAfter = elapsed.elapsed();
    // Leaves time for another tick, in which a repeated call would show up.
    QTest::qWait(1200);

    EXPECT_EQ(logind.ActionCalls(), QStringList{"PowerOff(false)"});
    EXPECT_GE(firedAfter, 2000);  // not before the countdown's last second
    EXPECT_FALSE(main.TheSwitch().IsActive());
    // The default of -9 tells a key that was never written from a saved mode 1.
    EXPECT_EQ(IniFile(settings).ReadInteger("Nastaven\xED", "Kdy", -9), 1);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

}  // namespace
