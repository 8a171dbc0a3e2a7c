/*
 * Builds the main window, wires its controls to their handlers and carries it from start to close.
 * The constructor makes and connects the controls, makes the play list and time windows, then
 * reads the settings and aims the first tick. After that signals drive it: clicks, mouse events on
 * the clocks and Timer1 reach handlers wrapped so that their errors are reported. The quit button,
 * the remote and a session end all go through closeEvent, which saves the settings before the
 * player and the switch are wound up.
 */
#include "app/TMain1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolButton>

#include "about/TAutor.h"
#include "app/Pictures.h"
#include "app/PlayerPanel.h"
#include "app/Remote.h"
#include "controls/Making.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "controls/TSmoothBar.h"
#include "controls/TTrayIcon.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/OwnFiles.h"
#include "platform/Paths.h"
#include "platform/WindowPlace.h"
#include "platform/X11Hints.h"
#include "player/Player.h"
#include "playlist/TForm2.h"
#include "scheduler/Switch.h"
#include "scheduler/TNastav.h"

TMain1::TMain1(const Services& services, TrackList& tracks, Player& player, Switch& theSwitch,
               const KeptFiles& files)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      services_(services),
      tracks_(tracks),
      player_(player),
      switch_(theSwitch),
      settings_(files.settings) {
    setWindowTitle(QStringLiteral("Somnivo"));
    setWindowIcon(Pictures::AppIcon());
    setFixedSize(359, 426);
    // The order matters. The control pointers have no value until CreateControls has run, and
    // ConnectEvents reads them; ConnectPlayer needs both the player panel and the play list
    // window, so it waits for CreateWindows.
    CreateControls();
    ConnectSwitch();
    ConnectEvents();
    // Read once for every window made here.
    RemoveStaleSaveFiles(settings_.Path());
    settings_.Hold();
    CreateWindows(files.autoPlayList, settings_);
    ConnectPlayer();
    FormCreate(settings_);
    CreateSleepParts();
}

// Defined here because the header only declares TForm2, and the unique_ptr needs the complete type
// to delete it.
TMain1::~TMain1() = default;

TAutor& TMain1::Autor() {
    if (autor_ == nullptr) {
        // Being a child of this window, it is deleted by Qt along with it; later calls give the
        // same object.
        autor_ = new TAutor(this, services_);
    }
    return *autor_;
}

void TMain1::CreateWindows(const QString& autoPlayListFile, const IniFile& settings) {
    // Owned by the unique_ptr, while the time dialog below is owned through its Qt parent.
    playlist_ = std::make_unique<TForm2>(services_, tracks_, player_, settings, autoPlayListFile);
    nastav_ = new TNastav(this, services_.dialogs);
    nastav_->OnTimeChosen = Handler(&TMain1::NastavChosen);
    connect(playlist_.get(), &TForm2::PlayCurrentTrackRequested, this,
            Reported(services_.dialogs, [this] { player_.PlayCurrentTrack(); }));
    connect(playlist_.get(), &TForm2::ViewFileInfoRequested, this,
            Handler(&TMain1::ShowTrackInfoWindow));
    // The toggle shows the list's state however the list was closed.
    connect(playlist_.get(), &TForm2::Closed, this, Reported(services_.dialogs, [this] {
                playerView_->SpeedButton3->setAutoRaise(false);
            }));
}

void TMain1::CreateControls() {
    CreateToolBar();
    CreateScheduler();
    CreatePlayerPanel();
    Spustit = MakeBigButton(this, {8, 376, 169, 41}, Pictures::ActivateIcon(),
                            QStringLiteral("Aktivovat vypínač"));
    Zastavit =
        MakeBigButton(this, {184, 376, 169, 41}, Pictures::StopIcon(), QStringLiteral("Zastaveno"));
    Zastavit->setEnabled(false);
    // Re-aimed at every tick, so a precise timer: a coarse one may come before the second turns.
    Timer1.setSingleShot(true);
    Timer1.setTimerType(Qt::PreciseTimer);
    TrayIcon = new TTrayIcon(this);
    TrayIcon->SetIcon(Pictures::AppIcon());
    TrayIcon->SetTip(QStringLiteral("Zastaveno"));
    TrayIcon->OnClick = Reported(services_.dialogs, [this](TTrayIcon*) { TrayIconClick(); });
}

void TMain1::CreateToolBar() {
    ToolBar1 = new QFrame(this);
    ToolBar1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    ToolBar1->setGeometry(0, 0, 359, 29);
    SpeedButton2 = MakeToolButton(ToolBar1, {6, 2, 23, 22}, Pictures::QuitIcon(),
                                  QStringLiteral("Ukončit Somnivo"));
    SpeedButton9 = MakeToolButton(ToolBar1, {282, 2, 23, 22}, Pictures::OptionsIcon(),
                                  QStringLiteral("Možnosti"));
    SpeedButton1 = MakeToolButton(ToolBar1, {305, 2, 23, 22}, Pictures::ToTrayIcon(),
                                  QStringLiteral("Minimalizovat do Tray"));
    SpeedButton8 =
        MakeToolButton(ToolBar1, {328, 2, 23, 22}, Pictures::AuthorIcon(), QStringLiteral("Autor"));
}

void TMain1::CreateScheduler() {
    // The order of these texts carries meaning: PostponeSwitch casts a SwitchMode to an item
    // index, so moving a text without the enum would select another mode.
    RadioGroup1 = new TRadioGroup(
        QStringLiteral("Provést akci:"),
        {QStringLiteral("v určený čas"), QStringLiteral("po uplynutí nastavené doby"),
         QStringLiteral("po skončení přehrávání")},
        this);
    RadioGroup1->setGeometry(8, 32, 177, 105);
    RadioGroup1->SetItemIndex(0);
    QStringList actions;
    // The items follow the order of PowerActions(), so an index in the group is also a position in
    // that table.
    for (const PowerActionInfo& info : PowerActions()) {
        actions << QString::fromUtf8(info.text);
    }
    RadioGroup2 = new TRadioGroup(QStringLiteral("Co udělat?"), actions, this);
    RadioGroup2->setGeometry(192, 32, 129, 105);
    RadioGroup2->SetItemIndex(0);
    // Addresses of the members, so that one loop can fill all three. The tops come to 40, 72 and
    // 104, one picture height apart, and disabling the labels makes Qt draw the pictures greyed.
    QLabel** images[] = {&Image1, &Image2, &Image3};
    for (int i = 0; i < 3; ++i) {
        *images[i] = new QLabel(this);
        (*images[i])->setPixmap(Pictures::Decoration(i));
        (*images[i])->setGeometry(320, 40 + 32 * i, 32, 32);
        (*images[i])->setEnabled(false);
    }
    GroupBox1 = new QGroupBox(QStringLiteral("Aktuální čas"), this);
    GroupBox1->setGeometry(8, 144, 115, 121);
    SRClock1 = new TSRClock(TSRClock::Kind::Analog, services_.clock, GroupBox1);
    SRClock1->setGeometry(8, 16, 97, 89);
    const QString hint =
        QStringLiteral("tlačítko myši levé - nahoru, pravé - dolů, prostřední - výběr");
    Panel1 = MakePanel(this, {136, 149, 217, 57});
    SRClock2 = new TSRClock(TSRClock::Kind::Digital, services_.clock, Panel1);
    // Measured from the panel, not the window: 8 + 201 + 8 fills its width of 217 and 8 + 41 + 8
    // its height of 57, leaving an even margin. Panel2 repeats this.
    SRClock2->setGeometry(8, 8, 201, 41);
    SRClock2->setToolTip(hint);
    Panel2 = MakePanel(this, {136, 208, 217, 57});
    SRClock3 = new TSRClock(TSRClock::Kind::Digital, services_.clock, Panel2);
    SRClock3->setGeometry(8, 8, 201, 41);
    SRClock3->setToolTip(hint);
}

// Covers only what needs no other window. The play list toggle is connected in CreatePlayerPanel,
// and Play and Open in ConnectPlayer, once the play list window exists.
void TMain1::ConnectEvents() {
    connect(SpeedButton1, &QToolButton::clicked, this, Handler(&TMain1::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this, Handler(&TMain1::SpeedButton2Click));
    connect(SpeedButton8, &QToolButton::clicked, this, Handler(&TMain1::SpeedButton8Click));
    connect(RadioGroup1, &TRadioGroup::Click, this, Handler(&TMain1::RadioGroup1Click));
    connect(RadioGroup2, &TRadioGroup::Click, this, Handler(&TMain1::RadioGroup2Click));
    connect(Spustit, &QPushButton::clicked, this, Handler(&TMain1::SpustitClick));
    connect(Zastavit, &QPushButton::clicked, this, Handler(&TMain1::ZastavitClick));
    connect(&Timer1, &QTimer::timeout, this, Handler(&TMain1::Timer1Timer));
    connect(SRClock2, &TSRClock::MouseMove, this,
            Reported(services_.dialogs, [this](int x, int) { SRClock2MouseMove(x); }));
    connect(SRClock3, &TSRClock::MouseMove, this,
            Reported(services_.dialogs, [this](int x, int) { SRClock3MouseMove(x); }));
    connect(SRClock2, &TSRClock::MouseDown, this,
            Reported(services_.dialogs,
                     [this](Qt::MouseButton button, int, int) { SRClock2MouseDown(button); }));
    connect(SRClock3, &TSRClock::MouseDown, this,
            Reported(services_.dialogs,
                     [this](Qt::MouseButton button, int, int) { SRClock3MouseDown(button); }));
}

void TMain1::FormCreate(const IniFile& settings) {
    exeDirectory_ = Paths::ExeDirectory();
    ReadSettings(settings);
    // The level has to be read before the next line shows it, since the panel is given what the
    // player holds.
    player_.ReadVolume();
    playerView_->ShowVolume(player_.VolumeLevel());
    ShowSwitch();
    // From the event loop, once the window is on its way to the screen: the notification area
    // is looked for on the session bus and the X server, which need not hold up the window.
    QTimer::singleShot(0, this, [this] { TrayIcon->ShowIcon(); });
    // Starts the first tick only. Timer1 is single-shot, so the clocks and the switch would stand
    // still after it unless AimTick is called again.
    AimTick();
}

// The tick comes just after each second of the clock turns: the clocks show every second as it
// comes and the switch sees it, with one wake-up a second.
void TMain1::AimTick() {
    constexpr qint64 kAfterTurnMs = 10;
    // TimeOfDay is a fraction of a day, and a day has 86400000 ms. At 43200250 ms the second is
    // 250 ms old, so the timer gets 1000 - 250 + 10 = 760 ms. The wait stays between 11 and 1010
    // ms, and since it is worked out afresh from the clock, a late tick does not push back the
    // ones after it.
    const auto msOfDay = static_cast<qint64>(services_.clock.TimeOfDay() * 86400000.0);
    Timer1.start(static_cast<int>(1000 - msOfDay % 1000 + kAfterTurnMs));
}

void TMain1::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // FormShow runs only when the program itself shows the window.
    if (!event->spontaneous()) {
        FormShow();
    }
    QWidget::showEvent(event);
}

void TMain1::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Comes after FormCloseQuery, so the settings are saved while the player is still followed and
    // the switch not yet closed.
    FormClose();
    event->accept();
    // Asked for outright, because the play list may still be open and Qt ends by itself only after
    // the last window closes.
    QCoreApplication::quit();
}

bool TMain1::FormCloseQuery() {
    if (sessionEnding_) {
        SaveSettingsForSessionEnd();
        return true;
    }
    try {
        SaveSettings();
    } catch (const AppError& error) {
        // Settings are not worth keeping the user from leaving: report and close all the same.
        ReportError(services_.dialogs, error.Text());
    }
    return true;
}

void TMain1::CloseForSessionEnd() {
    // Set before close(), which delivers closeEvent at once; FormCloseQuery reads the flag there
    // to choose the save that opens no message box.
    sessionEnding_ = true;
    close();
}

void TMain1::SaveSettingsForSessionEnd() {
    RunWarned([this] { SaveSettings(); });
}

void TMain1::FormClose() {
    player_.StopFollowing();
    switch_.Close();
}

void TMain1::SpeedButton1Click() {
    // Without a notification area there would be no way back to a hidden window.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // TrayIconClick undoes either state: show() brings back a hidden window, and clearing the
        // minimised flag restores the other.
        hide();
    } else {
        showMinimized();
    }
}

void TMain1::SpeedButton2Click() {
    // Closes rather than quits, so that closeEvent gets to save the settings.
    close();
}

void TMain1::SpeedButton3Click() {
    // The button's look is the record of the list's state: autoRaise on means the list is open. A
    // click on an open list turns it off and closes the list, whose Closed signal turns it off
    // again without harm.
    const bool flat = playerView_->SpeedButton3->autoRaise();
    playerView_->SpeedButton3->setAutoRaise(!flat);
    if (flat) {
        playlist_->close();
    } else {
        // The place is taken at each opening, so the list appears beside wherever this window now
        // stands.
        playlist_->ShowBeside(PlaceOf(*this));
    }
}

void TMain1::SpeedButton8Click() {
    // Modal: the call returns only when the About window is closed.
    Autor().exec();
}

void TMain1::TrayIconClick() {
    // Restored before it is shown: mapped while still marked minimised, or marked on X as a
    // window that starts iconic, the window manager would keep it minimised, and only a second
    // click brought it up.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // Qt counts a minimised window as visible, so this is only for one that was hidden and is
    // about to be mapped again.
    if (!isVisible()) {
        StartNotIconic(windowHandle());
    }
    show();
    // show() does nothing to a window already on screen, so raising and activating are what bring
    // a covered one forward.
    raise();
    activateWindow();
}

void TMain1::FollowRemote(Remote& remote) {
    // Requests from outside take the same paths as the tray icon and the toolbar buttons, so
    // hiding falls back to minimising without a tray and quitting still saves the settings.
    connect(&remote, &Remote::RaiseRequested, this, Handler(&TMain1::TrayIconClick));
    connect(&remote, &Remote::HideRequested, this, Handler(&TMain1::SpeedButton1Click));
    connect(&remote, &Remote::QuitRequested, this, &QWidget::close);
}
