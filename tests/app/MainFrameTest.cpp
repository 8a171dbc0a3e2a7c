/*
 * Checks the main window against its settings file, its buttons, its tray icon and a session-end
 * signal. The windows come into being at a test's first call of Main(), and the settings file is
 * read then, so whatever a test wants read, such as the file or the clock, has to be put in place
 * before that call. Saving is judged from the file itself, either as raw bytes or key by key
 * through IniFile. Effects outside the window show up in the fixture's doubles, which record error
 * dialogs, power calls and mixer starts.
 */
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <csignal>

#include "app/MainWindowFixture.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "controls/TTrayIcon.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/WindowPlace.h"
#include "playlist/TForm2.h"
#include "scheduler/Switch.h"
#include "scheduler/TimeValue.h"

namespace {

// Records the window's state each time it is shown.
class StateAtShow : public QObject {
  public:
    // Meant to be installed on widgets, since the cast is unchecked. A filter runs before the
    // widget handles the event, so the state noted is the one the window is being shown with.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            states << static_cast<QWidget*>(watched)->windowState();
        }
        // The event goes on to the widget, which is watched without being disturbed.
        return false;
    }
    QList<Qt::WindowStates> states;
};

// The name ends in the single byte 0xED, which is not valid UTF-8 alone, so it stays a byte array
// and is joined with other bytes without conversion.
const QByteArray kMain = QByteArrayLiteral("Nastaven\xED");

class MainFrameTest : public MainWindowFixture {
  protected:
    // Replaces the whole file. It is opened without text mode, so the line ends are stored as
    // given. A failed assertion leaves this helper but not the calling test.
    void WriteSettings(const QByteArray& content) {
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A file that cannot be opened reads as empty, so a comparison with expected content fails.
    QByteArray ReadSettings() {
        QFile file(SettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(MainFrameTest, WithoutSettingsTheWindowOpensAtItsDesignPlace) {
    clock.Set(7, 8, 9);
    EXPECT_EQ(Main().pos(), QPoint(100, 100));
    EXPECT_EQ(Main().size(), QSize(359, 426));
    EXPECT_EQ(Main().RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Main().RadioGroup2->ItemIndex(), 0);
    EXPECT_EQ(Main().SRClock3->Text(), "00:01:00");
    EXPECT_EQ(Main().SRClock2->Text(), "07:08:09");
    EXPECT_TRUE(Main().TrayIcon->Shown());
    EXPECT_EQ(Main().TrayIcon->Tip(), "Zastaveno");
    EXPECT_TRUE(Main().Timer1.isActive());
    EXPECT_FALSE(ThePlayer().TrackLoaded());
    EXPECT_TRUE(Main().ExeDirectory().endsWith('/'));
}

TEST_F(MainFrameTest, StoredChoicesAreClampedToTheGroups) {
    struct Case {
        QByteArray kdy;
        QByteArray akce;
        int mode;
        int action;
    };
    // Hexadecimal is accepted as 0x2 or $3, and text that is no number gives 0. Too large an index
    // becomes the group's last one (7 gives 2, 9 gives 5), and a negative one gives -1.
    const Case cases[] = {
        {"0x2", "1", 2, 1}, {"abc", "$3", 0, 3},  {"7", "9", 2, 5},
        {"1", "5", 1, 5},   {"-5", "-1", -1, -1},
    };
    for (const Case& c : cases) {
        WriteSettings("[" + kMain + "]\r\nKdy=" + c.kdy + "\r\nAkce=" + c.akce + "\r\n");
        // Without dropping the old windows, Main() would hand them back and the new file would go
        // unread.
        windows.reset();
        EXPECT_EQ(Main().RadioGroup1->ItemIndex(), c.mode) << c.kdy.constData();
        EXPECT_EQ(Main().RadioGroup2->ItemIndex(), c.action) << c.akce.constData();
    }
}

// Stored places that would overflow or ask for a window larger than the screen.
TEST_F(MainFrameTest, StoredPlaceIsKeptOnTheDesktop) {
    struct Case {
        QByteArray keys;
        QRect outer;
    };
    // Keys left out keep the design place, 100, 100 and 365 by 458. In the second case the top
    // stops at the desktop's lower edge, 800, and a height of -1 becomes 32, the frame alone. In
    // the third the width is cut to 800 and the left edge moves to 0.
    const Case cases[] = {
        {"Left=40\r\nTop=50\r\n", QRect(40, 50, 365, 458)},
        {"Top=2147483647\r\nHeight=-1\r\n", QRect(100, 800, 365, 32)},
        {"Width=99999999\r\nLeft=-2147483648\r\n", QRect(0, 100, 800, 458)},
    };
    // The limits of 800 in the cases hold for this desktop size alone.
    ASSERT_EQ(DesktopArea(), QRect(0, 0, 800, 800));  // the offscreen screen
    for (const Case& c : cases) {
        WriteSettings("[" + kMain + "]\r\n" + c.keys);
        windows.reset();
        // The stored width and height include a frame of 6 by 32, which size() leaves out: 359 + 6
        // = 365 and 426 + 32 = 458.
        const QRect outer(Main().pos(), Main().size() + QSize(6, 32));
        EXPECT_EQ(outer, c.outer) << c.keys.constData();
    }
}

TEST_F(MainFrameTest, SaveWritesTheKeysInOrder) {
    WriteSettings("[" + kMain + "]\r\nLeft=40\r\nTop=50\r\nHeight=458\r\nWidth=365\r\nKdy=1\r\n");
    Main().TheSwitch().SetAction(PowerActionOf(3));
    Main().SaveSettings();
    const QByteArray text = ReadSettings();
    // The place and Kdy return as they were read, Akce comes from SetAction, and the keys after it
    // were absent from the file, so they are written with their defaults.
    const QByteArray expectedStart = "[" + kMain +
                                     "]\r\nLeft=40\r\nTop=50\r\nHeight=458\r\nWidth=365\r\n"
                                     "Kdy=1\r\nAkce=3\r\nVarovani=60\r\nOdlozit=10\r\n"
                                     "Ztlumeni=30\r\nDohrat=0\r\nDohratMax=15\r\n"
                                     "Aktivita=1\r\nProdleva=0\r\nPokracovat=1\r\n"
                                     "[PlayList]\r\nLeft=";
    EXPECT_TRUE(text.startsWith(expectedStart)) << text.constData();
    // Fourteen keys of the main section, then the four place keys twice more for two further
    // sections. Section headings hold no equals sign and drop out of this list.
    const QList<QByteArray> keys = {"Left",      "Top",      "Height",   "Width",      "Kdy",
                                    "Akce",      "Varovani", "Odlozit",  "Ztlumeni",   "Dohrat",
                                    "DohratMax", "Aktivita", "Prodleva", "Pokracovat", "Left",
                                    "Top",       "Height",   "Width",    "Left",       "Top",
                                    "Height",    "Width"};
    QList<QByteArray> written;
    for (const QByteArray& line : text.split('\n')) {
        if (line.contains('=')) {
            written << line.left(line.indexOf('='));
        }
    }
    EXPECT_EQ(written, keys);
    EXPECT_TRUE(text.contains("\r\n[Cas]\r\n"));
}

TEST_F(MainFrameTest, ClosingSavesTheSettingsAndStopsThePlayerTimer) {
    Main().TheSwitch().SetMode(SwitchModeOf(1));
    // A track has to be loaded first, or finding none after the close would prove nothing.
    PlayATone();
    Main().show();
    EXPECT_TRUE(Main().close());
    EXPECT_FALSE(ThePlayer().TrackLoaded());
    // The fallback of -9 cannot be mistaken for the saved 1 if the key is missing.
    EXPECT_EQ(IniFile(SettingsPath()).ReadInteger(kMain, "Kdy", -9), 1);
}

TEST_F(MainFrameTest, ReadOnlySettingsAreReportedOnEveryCloseAndActivation) {
    WriteSettings("[" + kMain + "]\r\nKdy=0\r\n");
    QFile::setPermissions(SettingsPath(), QFileDevice::ReadOwner);
    // The mode now differs from the stored Kdy=0, so an unchanged file shows that nothing was
    // written.
    Main().TheSwitch().SetMode(SwitchModeOf(1));
    Main().show();
    // A failed save is reported but does not keep the window open.
    EXPECT_TRUE(Main().close());
    EXPECT_EQ(dialogs.errors, QStringList{"Unable to write to " + SettingsPath() + "."});
    EXPECT_EQ(ReadSettings(), "[" + kMain + "]\r\nKdy=0\r\n");

    // An activation is made all the same; the error reaches the general report.
    Main().SpustitClick();
    EXPECT_TRUE(Main().TheSwitch().IsActive());
    EXPECT_EQ(dialogs.errors, QStringList(2, "Unable to write to " + SettingsPath() + "."));
}

// Nobody is left to answer a message box when the session ends.
TEST_F(MainFrameTest, ReadOnlySettingsAtTheSessionEndGoToStandardError) {
    WriteSettings("[" + kMain + "]\r\nKdy=0\r\n");
    QFile::setPermissions(SettingsPath(), QFileDevice::ReadOwner);
    Main().show();
    Main().SaveSettingsForSessionEnd();  // the session manager's question
    Main().CloseForSessionEnd();
    EXPECT_FALSE(Main().isVisible());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(ReadSettings(), "[" + kMain + "]\r\nKdy=0\r\n");
}

TEST_F(MainFrameTest, QuitButtonClosesNormallyWithoutAnyPowerAction) {
    Main().show();
    Main().SpeedButton2->click();
    EXPECT_FALSE(Main().isVisible());
    EXPECT_TRUE(power.calls.isEmpty());
    // The test wrote no settings itself, so the file comes from the program's own save.
    EXPECT_TRUE(QFile::exists(SettingsPath()));
}

TEST_F(MainFrameTest, PlaylistButtonTogglesTheWindowAndItsLook) {
    // Makes the windows; until then the pointer used on the next line is null.
    Main();
    QWidget* playlist = windows->playlist;
    EXPECT_FALSE(playlist->isVisible());
    Panel().SpeedButton3->click();
    EXPECT_TRUE(playlist->isVisible());
    EXPECT_TRUE(Panel().SpeedButton3->autoRaise());
    Panel().SpeedButton3->click();
    EXPECT_FALSE(playlist->isVisible());
    EXPECT_FALSE(Panel().SpeedButton3->autoRaise());
    // Closed by its own close box, the list is shown again by the next click.
    Panel().SpeedButton3->click();
    playlist->close();
    EXPECT_FALSE(Panel().SpeedButton3->autoRaise());
    Panel().SpeedButton3->click();
    EXPECT_TRUE(playlist->isVisible());
}

TEST_F(MainFrameTest, ALeftClickOnTheVolumePercentageStartsTheMixer) {
    Main().show();
    QTest::mouseClick(Panel().Panel13, Qt::RightButton);
    EXPECT_EQ(mixer.starts, 0);
    QTest::mouseClick(Panel().Panel13, Qt::LeftButton);
    EXPECT_EQ(mixer.starts, 1);
    mixer.result = false;  // no mixer found: nothing to report
    QTest::mouseClick(Panel().Panel13, Qt::LeftButton);
    EXPECT_EQ(mixer.starts, 2);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A window minimised before it went to the tray comes back in one click, never mapped iconic.
TEST_F(MainFrameTest, TrayIconRestoresAMinimisedHiddenWindow) {
    // Minimising before hiding leaves the minimised state on the hidden window, which a plain show
    // would bring back.
    Main().showMinimized();
    Main().hide();
    StateAtShow watch;
    Main().installEventFilter(&watch);
    Main().TrayIcon->MouseMessage(TTrayIcon::Message::Down, Qt::LeftButton);
    Main().removeEventFilter(&watch);
    EXPECT_TRUE(Main().isVisible());
    EXPECT_FALSE(Main().isMinimized());
    // With nothing recorded the loop below would pass without checking a state.
    ASSERT_FALSE(watch.states.isEmpty());
    for (const Qt::WindowStates state : watch.states) {
        EXPECT_FALSE(state.testFlag(Qt::WindowMinimized));
    }
}

// The right button opens the icon's menu instead.
TEST_F(MainFrameTest, LeftOrMiddlePressOnTheTrayIconBringsTheWindowBack) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
        Main().show();
        Main().SpeedButton1Click();
        // Either way of leaving the screen is accepted, hidden or minimised.
        EXPECT_TRUE(Main().isHidden() || Main().isMinimized());
        Main().TrayIcon->MouseMessage(TTrayIcon::Message::Down, button);
        EXPECT_TRUE(Main().isVisible());
        EXPECT_FALSE(Main().isMinimized());
    }
}

TEST_F(MainFrameTest, SessionEndSignalTakesTheNormalClosePath) {
    Main().show();
    // Has to come before the signal is raised, because the default action of SIGTERM would end the
    // test process.
    RouteSessionEndTo(Main());
    Main().TheSwitch().SetAction(PowerActionOf(2));
    ::raise(SIGTERM);
    // The close arrives through the event loop, not inside raise(). The bound of 50 rounds lets a
    // lost signal fail the checks below instead of hanging the test.
    for (int i = 0; i < 50 && Main().isVisible(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_FALSE(Main().isVisible());
    EXPECT_EQ(IniFile(SettingsPath()).ReadInteger(kMain, "Akce", -9), 2);
    // Puts the default action back, so that a later SIGTERM ends the process and is not routed to
    // a window that is gone.
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace
