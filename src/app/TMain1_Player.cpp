// The player's controls and displays: the buttons ask the player, the displays show it.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "app/TMain1.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/ShownText.h"
#include "player/Player.h"
#include "player/PlayerRules.h"
#include "playlist/TForm2.h"
#include "playlist/TrackList.h"

namespace {

const QString kPlayerCaption = QStringLiteral("Přehrávač MP3 WAV WMA MID AVI MPEG");
const QString kCounting = QStringLiteral("counting");
const QString kElapsed = QStringLiteral("elapsed");

}  // namespace

void TMain1::ConnectPlayer() {
    const std::pair<QToolButton*, void (TMain1::*)()> buttons[] = {
        {Play, &TMain1::PlayClick}, {Pause, &TMain1::PauseClick}, {Stop, &TMain1::StopClick},
        {Next, &TMain1::NextClick}, {Prev, &TMain1::PrevClick},   {Open, &TMain1::OpenClick}};
    for (const auto& [button, click] : buttons) {
        connect(button, &QToolButton::clicked, this, Handler(click));
    }
    connect(&player_, &Player::Playing, this, Handler(&TMain1::ShowPlaying));
    connect(&player_, &Player::Opening, this, [this] { Timer2.stop(); });
    connect(&player_, &Player::Paused, this, [this] { ShowStill(QStringLiteral("Pauza")); });
    connect(&player_, &Player::Stopped, this, Handler(&TMain1::ShowStopped));
    connect(&player_, &Player::Ended, this, [this] { ShowStill(kPlayerCaption); });
    connect(&player_, &Player::Followed, this, Handler(&TMain1::ShowPosition));
    connect(&player_, &Player::Seeked, this, [this](qint64 ms) {
        Bar->setValue(static_cast<int>(std::clamp<qint64>(ms, 0, Bar->maximum())));
    });
    connect(&player_, &Player::VolumeChanged, this, &TMain1::ShowVolume);
    connect(&player_, &Player::ListRenumbered, playlist_.get(), &TForm2::ShowTrackCount);
    connect(&player_, &Player::Failed, this,
            [this](const QString& text) { ReportError(services_.dialogs, text); });
    player_.SetListCheck([this] { playlist_->RemoveBadFiles(); });
    connect(&Timer2, &QTimer::timeout, this, Handler(&TMain1::ScrollTitle));
    connect(ScrollBar1, &QScrollBar::valueChanged, this,
            Reported(services_.dialogs, [this](int level) { player_.SetVolumeLevel(level); }));
    for (QWidget* control : {static_cast<QWidget*>(Bar), static_cast<QWidget*>(Panel11),
                             static_cast<QWidget*>(Panel12), static_cast<QWidget*>(Panel13)}) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
    volumeWheel_ = PlayerRules::WheelSteps(QApplication::wheelScrollLines());
    ScrollBar1->installEventFilter(this);
}

// A track that has just opened gets its title; a resumed one scrolls on.
void TMain1::ShowPlaying() {
    if (shownSerial_ != player_.TrackSerial()) {
        shownSerial_ = player_.TrackSerial();
        if (player_.Recovering()) {
            Panel11->setText(player_.FileName());
        }
        TitleText =
            PlayerRules::TitleText(ShownFileName(player_.NativeFileName()), player_.Recovering());
    }
    Timer2.start();
}

void TMain1::ShowStill(const QString& title) {
    Timer2.stop();
    Panel11->setText(title);
    if (title == kPlayerCaption) {
        Bar->setValue(0);
    }
}

// Stopped with the file open is the Stop button's stop; with nothing open, the player is at rest.
void TMain1::ShowStopped() {
    if (!player_.IsOpen()) {
        Timer2.stop();
        Panel11->setText(kPlayerCaption);
        return;
    }
    ShowStill(QStringLiteral("Stop"));
    Bar->setValue(0);
    Panel12->setText(QStringLiteral("- - : - -"));
}

void TMain1::ShowPosition() {
    UpdateTimeDisplay();
    // A length not known yet (an MP3 without a length header) is no failure: the bar and the
    // percentage stand at the start until it is.
    const qint64 length = player_.KnownLength();
    if (length > 0) {
        Bar->setMaximum(static_cast<int>(length));
    }
    Bar->setValue(length > 0 ? static_cast<int>(std::clamp<qint64>(player_.Position(), 0, length))
                             : 0);
    Panel16->setText(PlayerRules::PercentText(Bar->value(), std::max<qint64>(length, 1)));
}

void TMain1::PlayClick() {
    player_.Play();
    if (tracks_.Count() == 0 && !player_.TrackLoaded()) {
        playlist_->OpenFilesIntoList();
    }
}

void TMain1::PauseClick() {
    player_.Pause();
}

void TMain1::StopClick() {
    player_.Stop();
}

void TMain1::NextClick() {
    player_.Next();
}

void TMain1::PrevClick() {
    player_.Previous();
}

void TMain1::OpenClick() {
    playlist_->OpenFilesIntoList();
    tracks_.RenumberList();
    playlist_->ShowTrackCount();
}

void TMain1::BarMouseDown(Qt::MouseButton button, int x) {
    // A click with nothing open changes nothing.
    if (button == Qt::LeftButton && player_.IsOpen()) {
        player_.MoveToPosition(PlayerRules::SeekTarget(player_.KnownLength(), x, Bar->width()));
    }
}

void TMain1::ShowVolume(int level) {
    const QSignalBlocker quiet(ScrollBar1);
    ScrollBar1->setValue(level);
    Panel13->setText(PlayerRules::PercentText(level, ScrollBar1->maximum()));
}

void TMain1::ScrollTitle() {
    Panel11->setText(TitleText);
    PlayerRules::RotateTitle(TitleText);
}

void TMain1::UpdateTimeDisplay() {
    if (TimeDisplayMode.isEmpty() || TimeDisplayMode == kCounting) {
        Panel12->setText(PlayerRules::TimeText(player_.Position(), false));
    } else if (const qint64 length = player_.KnownLength(); length > 0) {
        Panel12->setText(PlayerRules::TimeText(length - player_.Position(), true));
    }
}

void TMain1::Panel12Click() {
    TimeDisplayMode =
        TimeDisplayMode.isEmpty() || TimeDisplayMode == kCounting ? kElapsed : kCounting;
}

void TMain1::Panel12MouseMove() {
    Panel12->setToolTip(TimeDisplayMode == kElapsed ? QStringLiteral("Čas zbývající")
                                                    : QStringLiteral("Čas uplynulý"));
}

void TMain1::Panel11MouseMove() {
    Panel11->setToolTip(PlainToolTip(player_.FileName()));
}

void TMain1::Panel13MouseMove() {
    Panel13->setToolTip(QStringLiteral("Hlasitost\n\rKliknutím otevřete nastavení hlasitosti"));
}

void TMain1::Panel13Click() {
    services_.mixer.Start();
}

// Wheel up is louder, the way the wheel turns, whichever way a plain scroll bar would take it.
bool TMain1::VolumeWheel(QObject* watched, QEvent* event) {
    if (watched != ScrollBar1 || event->type() != QEvent::Wheel) {
        return false;
    }
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const int angle = wheel->angleDelta().y();
    if (angle == 0) {
        return false;  // a sideways swipe moves the bar as it shows
    }
    const int steps = volumeWheel_.Turn(wheel->inverted() ? -angle : angle);
    ScrollBar1->setValue(ScrollBar1->value() + steps * ScrollBar1->singleStep());
    return true;
}

bool TMain1::eventFilter(QObject* watched, QEvent* event) {
    if (VolumeWheel(watched, event)) {
        return true;
    }
    RunReported(services_.dialogs, [&] { PlayerPanelEvent(watched, event); });
    return QWidget::eventFilter(watched, event);
}

// The mouse on the player's bar and displays.
void TMain1::PlayerPanelEvent(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == Bar) {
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
