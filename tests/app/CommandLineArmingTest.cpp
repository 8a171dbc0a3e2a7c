#include <QPushButton>

#include "app/CommandLine.h"
#include "app/MainWindowFixture.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "controls/TTrayIcon.h"
#include "platform/IniFile.h"

namespace {

const QString kNothingPlays =
    QStringLiteral("Nepřehrává se žádná skladba. Nastavená akce by se nikdy neprovedla");
const QString kCountdownAtZero =
    QStringLiteral("Počítadlo je již na nule. Nastavená akce by se nikdy neprovedla");

class CommandLineArmingTest : public MainWindowFixture {
  protected:
    void CarryOut(const QList<QByteArray>& arguments) {
        const CommandLine line = ParseCommandLine(arguments, "/");
        ASSERT_EQ(line.outcome, CommandLine::Outcome::Run) << line.error.toStdString();
        Main().CarryOut(line);
    }
    int Stored(const char* key) {
        return IniFile(SettingsPath()).ReadInteger(QByteArrayLiteral("Nastaven\xED"), key, -1);
    }
};

// Each row starts with the switch at rest, the action "Úsporný režim" chosen and 12:00:00 on the
// clock; `armedBefore` activates the switch first from the window.
TEST_F(CommandLineArmingTest, ArmsAsTheClocksAndSpustitDo) {
    struct Case {
        QList<QByteArray> arguments;
        bool armedBefore;
        int tag;
        int mode;
        int action;
        const char* target;     // the first clock
        const char* remaining;  // the countdown clock
        QString message;
    };
    const Case cases[] = {
        {{"--in", "45m", "--action", "reboot"}, false, 1, 1, 1, "12:45:00", "00:45:00", {}},
        {{"--in", "1:30:00"}, false, 1, 1, 3, "13:30:00", "01:30:00", {}},
        {{"--at", "22:30"}, false, 1, 0, 3, "22:30:00", nullptr, {}},
        {{"--at", "06:00:30", "--action", "poweroff"}, true, 1, 0, 0, "06:00:30", nullptr, {}},
        {{"--after-playlist", "--action", "hibernate"},
         false,
         0,
         2,
         4,
         nullptr,
         nullptr,
         kNothingPlays},
        {{"--cancel"}, true, 0, 1, 3, nullptr, nullptr, {}},
        {{"--cancel"}, false, 0, 0, 3, nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        windows.reset();
        dialogs.messages.clear();
        QFile::remove(SettingsPath());
        clock.Set(12, 0, 0);
        Main().RadioGroup2->SetItemIndex(3);
        if (c.armedBefore) {
            Main().RadioGroup1->SetItemIndex(1);
            Main().SRClock3->SetValue(TimeValue::FromHms(0, 10, 0));
            Main().Spustit->click();
            ASSERT_EQ(Main().Tag, 1);
        }
        CarryOut(c.arguments);
        EXPECT_EQ(Main().Tag, c.tag);
        EXPECT_EQ(Main().RadioGroup1->ItemIndex(), c.mode);
        EXPECT_EQ(Main().RadioGroup2->ItemIndex(), c.action);
        EXPECT_EQ(Main().Zastavit->isEnabled(), c.tag == 1);
        if (c.target) {
            EXPECT_EQ(Main().SRClock2->Text(), c.target);
        }
        if (c.remaining) {
            EXPECT_EQ(Main().SRClock3->Text(), c.remaining);
        }
        EXPECT_EQ(dialogs.messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        // Only an activation saves the choice.
        EXPECT_EQ(Stored("Kdy"), c.tag == 1 ? c.mode : c.armedBefore ? 1 : -1);
        EXPECT_EQ(Stored("Akce"), c.tag == 1 ? c.action : c.armedBefore ? 3 : -1);
    }
}

// The command line refuses a zero countdown itself; one that reaches the window all the same is
// refused as Spustit refuses it.
TEST_F(CommandLineArmingTest, AZeroCountdownIsRefusedAsSpustitRefusesIt) {
    CommandLine line;
    line.mode = SwitchMode::AfterCountdown;
    line.seconds = 0;
    Main().RadioGroup2->SetItemIndex(3);
    Main().CarryOut(line);
    EXPECT_EQ(Main().Tag, 0);
    EXPECT_EQ(Main().RadioGroup1->ItemIndex(), 1);
    EXPECT_EQ(Main().SRClock3->Text(), "00:00:00");
    EXPECT_EQ(dialogs.messages, QStringList{kCountdownAtZero});
    EXPECT_EQ(Stored("Kdy"), -1);
    EXPECT_EQ(Stored("Akce"), -1);
}

// The tip tells the remaining time of the tick before.
TEST_F(CommandLineArmingTest, TheTipShowsTheCountdownAtTheNextTick) {
    CarryOut({"--in", "90s", "--action", "suspend"});
    clock.Advance(500);
    Main().Timer1Timer();
    const QString tip = Main().TrayIcon->Tip();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Aktivováno, zbývá ")) && tip.endsWith("1:30"))
        << tip.toStdString();
    CarryOut({"--cancel"});
    EXPECT_EQ(Main().TrayIcon->Tip(), QStringLiteral("Zastaveno"));
}

}  // namespace
