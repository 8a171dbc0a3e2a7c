#include <QPushButton>

#include "app/CommandLine.h"
#include "app/MainWindowFixture.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "controls/TTrayIcon.h"
#include "platform/IniFile.h"
#include "scheduler/OutsideRequest.h"
#include "scheduler/Switch.h"

namespace {

const QString kNothingPlays =
    QStringLiteral("Nepřehrává se žádná skladba. Nastavená akce by se nikdy neprovedla");
const QString kCountdownAtZero =
    QStringLiteral("Počítadlo je již na nule. Nastavená akce by se nikdy neprovedla");

// A later start's request: records its answers, and the number of boxes shown before each.
class RecordedRequest : public OutsideRequest {
  public:
    explicit RecordedRequest(const RecordingDialogs& dialogs) : dialogs_(dialogs) {}
    bool GivenUp() const override { return givenUp; }
    void Done() override { Answer(QStringLiteral("done")); }
    void Refused(const QString& text) override { Answer(text); }

    bool givenUp = false;
    QStringList answers;
    QList<qsizetype> boxesBefore;

  private:
    void Answer(const QString& text) {
        answers << text;
        boxesBefore << dialogs_.messages.size();
    }
    const RecordingDialogs& dialogs_;
};

class CommandLineArmingTest : public MainWindowFixture {
  protected:
    void CarryOut(const QList<QByteArray>& arguments) {
        const CommandLine line = ParseCommandLine(arguments, "/");
        ASSERT_EQ(line.outcome, CommandLine::Outcome::Run) << line.error.toStdString();
        Outside().CarryOut(line);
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
        Main().TheSwitch().SetAction(PowerActionOf(3));
        if (c.armedBefore) {
            Main().TheSwitch().SetMode(SwitchModeOf(1));
            Main().TheSwitch().SetDuration(TimeValue::FromHms(0, 10, 0));
            Main().Spustit->click();
            ASSERT_TRUE(Main().TheSwitch().IsActive());
        }
        CarryOut(c.arguments);
        EXPECT_EQ(Main().TheSwitch().IsActive(), c.tag == 1);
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

// A later start hears the outcome once the system has answered the arming, before any box of
// the running window; what the system allowed after the sender gave up is not done.
TEST_F(CommandLineArmingTest, ALaterStartHearsTheOutcomeBeforeAnyBox) {
    struct Case {
        QList<QByteArray> arguments;
        PowerCheck check;
        bool givesUpBeforeTheAnswer;
        int tag;
        const char* answer;  // "done", a refusal's text, or none
    };
    const QByteArray nothingPlays = kNothingPlays.toUtf8();
    const Case cases[] = {
        {{"--in", "45m", "--action", "reboot"}, PowerCheck::Yes, false, 1, "done"},
        {{"--in", "45m", "--action", "reboot"}, PowerCheck::Challenge, false, 1, "done"},
        {{"--in", "45m", "--action", "reboot"}, PowerCheck::Yes, true, 0, nullptr},
        {{"--in", "45m", "--action", "reboot"}, PowerCheck::No, false, 0, "refused"},
        {{"--after-playlist"}, PowerCheck::Yes, false, 0, nothingPlays.constData()},
        {{"--cancel"}, PowerCheck::Yes, false, 0, "done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        windows.reset();
        dialogs.messages.clear();
        power.deferChecks = true;
        power.pendingChecks.clear();
        auto request = std::make_shared<RecordedRequest>(dialogs);
        const CommandLine line = ParseCommandLine(c.arguments, "/");
        Outside().CarryOutLaterStart(line, request);
        if (!power.pendingChecks.isEmpty()) {
            EXPECT_TRUE(request->answers.isEmpty());
            request->givenUp = c.givesUpBeforeTheAnswer;
            power.pendingChecks.takeFirst()(c.check);
        }
        EXPECT_EQ(Main().TheSwitch().IsActive(), c.tag == 1);
        if (c.answer == nullptr) {
            EXPECT_TRUE(request->answers.isEmpty()) << request->answers.join('|').toStdString();
        } else if (QByteArray(c.answer) == "refused") {
            ASSERT_EQ(request->answers.size(), 1);
            EXPECT_EQ(QStringList{request->answers.first()}, dialogs.messages);
        } else {
            EXPECT_EQ(request->answers, QStringList{QString::fromUtf8(c.answer)});
        }
        EXPECT_EQ(request->boxesBefore, QList<qsizetype>(request->answers.size(), 0));
    }
}

// A later start that comes while the system is still asked about another one's arming replaces
// it: the first hears so, the second hears the outcome of its own arming.
TEST_F(CommandLineArmingTest, ALaterStartReplacesOneThatStillWaits) {
    power.deferChecks = true;
    auto first = std::make_shared<RecordedRequest>(dialogs);
    auto second = std::make_shared<RecordedRequest>(dialogs);
    Outside().CarryOutLaterStart(ParseCommandLine({"--in", "45m", "--action", "reboot"}, "/"),
                                 first);
    Outside().CarryOutLaterStart(ParseCommandLine({"--in", "20m", "--action", "poweroff"}, "/"),
                                 second);
    EXPECT_EQ(first->answers,
              QStringList{QStringLiteral("Požadavek nahradilo pozdější spuštění Somniva.")});
    EXPECT_TRUE(second->answers.isEmpty());
    // The check of the first action comes back; the second action is asked about in turn.
    power.pendingChecks.takeFirst()(PowerCheck::Yes);
    ASSERT_EQ(power.pendingChecks.size(), 1);
    EXPECT_TRUE(second->answers.isEmpty());
    power.pendingChecks.takeFirst()(PowerCheck::Yes);
    EXPECT_EQ(second->answers, QStringList{QStringLiteral("done")});
    EXPECT_TRUE(Main().TheSwitch().IsActive());
    EXPECT_EQ(Main().RadioGroup2->ItemIndex(), 0);
    EXPECT_EQ(Main().SRClock3->Text(), "00:20:00");
}

// The command line refuses a zero countdown itself; one that reaches the window all the same is
// refused as Spustit refuses it.
TEST_F(CommandLineArmingTest, AZeroCountdownIsRefusedAsSpustitRefusesIt) {
    CommandLine line;
    line.mode = SwitchMode::AfterCountdown;
    line.seconds = 0;
    Main().TheSwitch().SetAction(PowerActionOf(3));
    Outside().CarryOut(line);
    EXPECT_FALSE(Main().TheSwitch().IsActive());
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
    Main().TheSwitch().Tick();
    const QString tip = Main().TrayIcon->Tip();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Aktivováno, zbývá ")) && tip.endsWith("1:30"))
        << tip.toStdString();
    CarryOut({"--cancel"});
    EXPECT_EQ(Main().TrayIcon->Tip(), QStringLiteral("Zastaveno"));
}

}  // namespace
