/*
 * Builds the player's panel and keeps it in step with the player. Clicks, the wheel and the volume
 * bar only ask the player; the position, the volume and the state texts are written when its
 * signals come back. The title has a path of its own: Timer2 writes TitleText into Panel11 and
 * rotates it, and FollowTitle alone starts that timer, from the player's state, windowSeen_ and
 * holdTitle_. The constructor must create the controls and displays before Connect, which uses
 * their pointers.
 */
#include "app/PlayerPanel.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "app/Pictures.h"
#include "controls/Making.h"
#include "controls/TSmoothBar.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/ShownText.h"
#include "player/Player.h"
#include "player/PlayerRules.h"
#include "playlist/TrackList.h"
#include "scheduler/TimeValue.h"

namespace {

const QString kPlayerCaption = QStringLiteral("Přehrávač MP3 WAV WMA MID AVI MPEG");
const QString kCounting = QStringLiteral("counting");
const QString kElapsed = QStringLiteral("elapsed");

}  // namespace

PlayerPanel::PlayerPanel(QWidget* parent, Player& player, Dialogs& dialogs, Mixer& mixer)
    : QFrame(parent), player_(player), dialogs_(dialogs), mixer_(mixer) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    CreateControls();
    CreateDisplays();
    Timer2.setInterval(200);
    Connect();
    window()->installEventFilter(this);
}

// Wraps a method of this panel in Reported for use as a slot. Its return type is deduced from the
// body, so the definition has to stand above Connect, the first to use it.
template <class Method>
auto PlayerPanel::Handler(Method method) {
    return Reported(dialogs_, this, method);
}

void PlayerPanel::CreateControls() {
    QStyle* style = QApplication::style();
    struct Button {
        // The address of the panel's own member, through which the loop below stores the button it
        // makes.
        QToolButton** control;
        int x;
        QIcon icon;
        const char* hint;
    };
    const Button buttons[] = {
        {&Prev, 4, style->standardIcon(QStyle::SP_MediaSkipBackward), "Předchozí"},
        {&Play, 39, style->standardIcon(QStyle::SP_MediaPlay), "Přehrát"},
        {&Pause, 74, style->standardIcon(QStyle::SP_MediaPause), "Pauza"},
        {&Stop, 109, style->standardIcon(QStyle::SP_MediaStop), "Stop"},
        {&Next, 144, style->standardIcon(QStyle::SP_MediaSkipForward), "Další"},
        {&Open, 190, Pictures::OpenIcon(), "Otevřít skladbu"},
    };
    for (const Button& b : buttons) {
        *b.control = MakeToolButton(this, {b.x, 58, 35, 35}, b.icon, QString::fromUtf8(b.hint));
    }
    SpeedButton3 = MakeToolButton(this, {305, 58, 35, 37}, Pictures::PlaylistIcon(),
                                  QStringLiteral("Zobrazit/skrýt seznam skladeb"));
    // Without auto-raise the button keeps its raised frame even when the mouse is elsewhere.
    SpeedButton3->setAutoRaise(false);
    Bar = new TSmoothBar(this);
    Bar->setGeometry(4, 43, 300, 12);
    Bar->setTextVisible(false);
    // An empty bar until a track's length is known; ShowPosition and ShowMove then make the length
    // in milliseconds its maximum.
    Bar->setRange(0, 1);
    Bar->SetValue(0);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setGeometry(5, 28, 298, 12);
    // The bar counts in the player's own levels, so its value goes to SetVolumeLevel unconverted.
    ScrollBar1->setRange(0, Player::kLoudest);
    ScrollBar1->setPageStep(1);
    ScrollBar1->setToolTip(QStringLiteral("Hlasitost"));
}

void PlayerPanel::CreateDisplays() {
    Panel12 = MakeDisplay(this, {4, 4, 53, 21}, QStringLiteral("- - : - -"));
    Panel11 = MakeDisplay(this, {64, 4, 277, 21}, kPlayerCaption);
    QFont courier(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt choose another fixed-width font.
    courier.setStyleHint(QFont::Monospace);
    courier.setBold(true);
    Panel11->setFont(courier);
    QFont bold = Panel12->font();
    bold.setBold(true);
    Panel12->setFont(bold);
    Panel12->setCursor(Qt::PointingHandCursor);
    Panel13 = MakeDisplay(this, {305, 26, 36, 16}, QStringLiteral("0%"));
    Panel13->setCursor(Qt::PointingHandCursor);
    Panel16 = MakeDisplay(this, {305, 41, 36, 16}, QStringLiteral("0%"));
}

void PlayerPanel::Connect() {
    const std::pair<QToolButton*, void (PlayerPanel::*)()> buttons[] = {
        {Pause, &PlayerPanel::PauseClick},
        {Stop, &PlayerPanel::StopClick},
        {Next, &PlayerPanel::NextClick},
        {Prev, &PlayerPanel::PrevClick}};
    for (const auto& [button, click] : buttons) {
        connect(button, &QToolButton::clicked, this, Handler(click));
    }
    connect(&player_, &Player::Playing, this, Handler(&PlayerPanel::ShowPlaying));
    // While a new track opens, a further tick would still write the previous track's title.
    connect(&player_, &Player::Opening, this, [this] { Timer2.stop(); });
    connect(&player_, &Player::Paused, this, [this] { ShowStill(QStringLiteral("Pauza")); });
    connect(&player_, &Player::Stopped, this, Handler(&PlayerPanel::ShowStopped));
    connect(&player_, &Player::Ended, this, [this] {
        ShowStill(kPlayerCaption);
        Bar->SetValue(0);
    });
    connect(&player_, &Player::Followed, this, Handler(&PlayerPanel::ShowPosition));
    connect(&player_, &Player::Seeked, this, &PlayerPanel::ShowMove);
    connect(&player_, &Player::VolumeChanged, this, &PlayerPanel::ShowVolume);
    connect(&player_, &Player::ResumedFrom, this, &PlayerPanel::ShowResumedFrom);
    connect(&Timer2, &QTimer::timeout, this, Handler(&PlayerPanel::ScrollTitle));
    // Dragging and the wheel both arrive here, since VolumeWheel only sets the bar's value.
    // ShowVolume blocks this signal, so a level that came from the player is not sent back to it.
    connect(ScrollBar1, &QScrollBar::valueChanged, this,
            Reported(dialogs_, [this](int level) { player_.SetVolumeLevel(level); }));
    // The casts give the list the one element type that the loop needs to deduce it.
    for (QWidget* control : {static_cast<QWidget*>(Bar), static_cast<QWidget*>(Panel11),
                             static_cast<QWidget*>(Panel12), static_cast<QWidget*>(Panel13)}) {
        // Without tracking, move events would come only while a button is held, and the tool tips
        // are renewed on a move.
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
    volumeWheel_ = PlayerRules::WheelSteps(QApplication::wheelScrollLines());
    ScrollBar1->installEventFilter(this);
}

// A track that has just opened gets its title; a resumed one scrolls on.
void PlayerPanel::ShowPlaying() {
    // Playing on after a pause leaves the serial as it was, so TitleText keeps the place it had
    // rotated to instead of starting over.
    if (shownSerial_ != player_.TrackSerial()) {
        shownSerial_ = player_.TrackSerial();
        if (player_.Recovering()) {
            Panel11->setText(player_.FileName());
        }
        // This text reaches the panel only with the timer's next tick.
        TitleText =
            PlayerRules::TitleText(ShownFileName(player_.NativeFileName()), player_.Recovering());
    }
    FollowTitle();
}

void PlayerPanel::SetWindowSeen(bool seen) {
    windowSeen_ = seen;
    FollowTitle();
}

// The title scrolls only while a track plays and the window is there to be seen: hidden in the
// notification area, minimised or covered, it would wake the program five times a second for
// nobody.
void PlayerPanel::FollowTitle() {
    if (windowSeen_ && !holdTitle_ && player_.IsPlaying()) {
        // Starting a running timer would begin its interval again, so repeated calls could keep
        // putting the next tick off.
        if (!Timer2.isActive()) {
            Timer2.start();
        }
    } else {
        Timer2.stop();
    }
}

void PlayerPanel::ShowResumedFrom(qint64 ms) {
    // Keeps FollowTitle from starting the timer, whose first tick would overwrite this message,
    // until ShowPosition clears the flag.
    holdTitle_ = true;
    Timer2.stop();
    Panel11->setText(QStringLiteral("Pokračuji od ") + TimeValue::MinutesText(ms / 1000));
}

void PlayerPanel::ShowStill(const QString& title) {
    // A timer left running would replace the given text with TitleText at its next tick.
    Timer2.stop();
    Panel11->setText(title);
}

// Stopped with the file open is the Stop button's stop; with nothing open, the player is at rest.
void PlayerPanel::ShowStopped() {
    if (!player_.IsOpen()) {
        ShowStill(kPlayerCaption);
        return;
    }
    ShowStill(QStringLiteral("Stop"));
    Bar->SetValue(0);
    Panel12->setText(QStringLiteral("- - : - -"));
}

// A track that went on from a place before the player's first look: the bar takes the length.
void PlayerPanel::ShowMove(qint64 ms) {
    if (const qint64 length = player_.KnownLength(); length > 0) {
        Bar->setMaximum(static_cast<int>(length));
    }
    // Limited to the bar's range, so 200000 ms on a track of 180000 shows a full bar. With no
    // length known, the former maximum is the limit.
    Bar->SetValue(static_cast<int>(std::clamp<qint64>(ms, 0, Bar->maximum())));
}

void PlayerPanel::ShowPosition() {
    // Reads and clears the flag in one step, so the title is released only once, at the first
    // position report after the track went on.
    if (std::exchange(holdTitle_, false)) {
        FollowTitle();
    }
    UpdateTimeDisplay();
    // A length not known yet (an MP3 without a length header) is no failure: the bar and the
    // percentage stand at the start until it is.
    const qint64 length = player_.KnownLength();
    if (length > 0) {
        Bar->setMaximum(static_cast<int>(length));
    }
    Bar->SetValue(length > 0 ? static_cast<int>(std::clamp<qint64>(player_.Position(), 0, length))
                             : 0);
    // With no length known the bar is at 0, and the total passed is 1 rather than 0.
    Panel16->setText(PlayerRules::PercentText(Bar->value(), std::max<qint64>(length, 1)));
}

void PlayerPanel::PauseClick() {
    player_.Pause();
}

void PlayerPanel::StopClick() {
    player_.Stop();
}

void PlayerPanel::NextClick() {
    player_.Next();
}

void PlayerPanel::PrevClick() {
    player_.Previous();
}

void PlayerPanel::BarMouseDown(Qt::MouseButton button, int x) {
    // A click with nothing open changes nothing.
    if (button == Qt::LeftButton && player_.IsOpen()) {
        // The x counts from the bar's left edge, so it has meaning only together with the bar's
        // width.
        player_.MoveToPosition(PlayerRules::SeekTarget(player_.KnownLength(), x, Bar->width()));
    }
}

void PlayerPanel::ShowVolume(int level) {
    const QSignalBlocker quiet(ScrollBar1);
    ScrollBar1->setValue(level);
    Panel13->setText(PlayerRules::PercentText(level, ScrollBar1->maximum()));
}

// A title that fits stands still once it is written: ticks that would write it again would only
// wake the program five times a second.
void PlayerPanel::ScrollTitle() {
    // Written before it is rotated, so a new title appears first from its beginning; RotateTitle
    // then prepares the text for the next tick.
    Panel11->setText(TitleText);
    if (!PlayerRules::RotateTitle(TitleText)) {
        Timer2.stop();
    }
}

void PlayerPanel::UpdateTimeDisplay() {
    if (TimeDisplayMode.isEmpty() || TimeDisplayMode == kCounting) {
        Panel12->setText(PlayerRules::TimeText(player_.Position(), false));
    } else if (const qint64 length = player_.KnownLength(); length > 0) {
        // The remaining time: at 45000 of 180000 ms, 135000 are left. With no length known the
        // display keeps its last text.
        Panel12->setText(PlayerRules::TimeText(length - player_.Position(), true));
    }
}

// Only the mode changes here; Panel12 follows at the next UpdateTimeDisplay. The mode starts
// empty, which counts as counting, so the first click turns to the remaining time.
void PlayerPanel::Panel12Click() {
    TimeDisplayMode =
        TimeDisplayMode.isEmpty() || TimeDisplayMode == kCounting ? kElapsed : kCounting;
}

void PlayerPanel::Panel12MouseMove() {
    Panel12->setToolTip(TimeDisplayMode == kElapsed ? QStringLiteral("Čas zbývající")
                                                    : QStringLiteral("Čas uplynulý"));
}

void PlayerPanel::Panel11MouseMove() {
    // Set afresh on each move, because the file name changes with the track.
    Panel11->setToolTip(PlainToolTip(player_.FileName()));
}

void PlayerPanel::Panel13MouseMove() {
    Panel13->setToolTip(QStringLiteral("Hlasitost\n\rKliknutím otevřete nastavení hlasitosti"));
}

void PlayerPanel::Panel13Click() {
    mixer_.Start();
}

// Wheel up is louder, the way the wheel turns, whichever way a plain scroll bar would take it.
bool PlayerPanel::VolumeWheel(QObject* watched, QEvent* event) {
    if (watched != ScrollBar1 || event->type() != QEvent::Wheel) {
        return false;
    }
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const int angle = wheel->angleDelta().y();
    if (angle == 0) {
        return false;  // a sideways swipe moves the bar as it shows
    }
    // With inverted scrolling a turn up arrives as a negative angle, -120 for a usual notch, so
    // the sign is turned back to make it louder.
    const int steps = volumeWheel_.Turn(wheel->inverted() ? -angle : angle);
    // The scroll bar limits the value to its range, so turning on at either end changes nothing
    // and sends no signal.
    ScrollBar1->setValue(ScrollBar1->value() + steps * ScrollBar1->singleStep());
    // Consumes the event; otherwise the scroll bar would move a second time by its own wheel
    // handling.
    return true;
}

bool PlayerPanel::eventFilter(QObject* watched, QEvent* event) {
    if (VolumeWheel(watched, event)) {
        return true;
    }
    // Exceptions must not pass through Qt's event handling, so the handlers run inside
    // RunReported. The event then goes on to its widget, as the panel only watches it.
    RunReported(dialogs_, [&] { PanelEvent(watched, event); });
    return QFrame::eventFilter(watched, event);
}

// The mouse on the player's bar and displays.
void PlayerPanel::PanelEvent(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == Bar) {
            // The button is passed along because BarMouseDown checks it itself; the displays'
            // clicks are checked here.
            BarMouseDown(mouse->button(), mouse->position().toPoint().x());
        } else if (watched == Panel12 && mouse->button() == Qt::LeftButton) {
            Panel12Click();
        } else if (watched == Panel13 && mouse->button() == Qt::LeftButton) {
            Panel13Click();
        }
    } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (watched == Panel11) {
            Panel11MouseMove();
        } else if (watched == Panel12) {
            Panel12MouseMove();
        } else if (watched == Panel13) {
            Panel13MouseMove();
        }
    }
}
