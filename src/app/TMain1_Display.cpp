// The player's title, time and percentage displays and the volume.
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/TMain1.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Shell.h"
#include "platform/ShownText.h"
#include "platform/Volume.h"
#include "player/PlayerRules.h"

namespace {
const QString kCounting = QStringLiteral("counting");
const QString kElapsed = QStringLiteral("elapsed");
}  // namespace

void TMain1::ShowVolume() {
    // Setting the bar writes a level other than 0 back at once, as every change of it does.
    const int level = ReadWaveVolume(services_.volume) & 0xFF;
    ScrollBar1->setValue(level);
    Panel13->setText(PlayerRules::PercentText(level, ScrollBar1->maximum()));
}

void TMain1::ScrollTitle() {
    Panel11->setText(TitleText);
    PlayerRules::RotateTitle(TitleText);
}

void TMain1::UpdateTimeDisplay() {
    if (TimeDisplayMode.isEmpty() || TimeDisplayMode == kCounting) {
        Panel12->setText(PlayerRules::TimeText(MP().Position(), false));
        return;
    }
    try {
        if (const qint64 length = MP().Length(); length > 0) {
            Panel12->setText(PlayerRules::TimeText(length - MP().Position(), true));
        }
    } catch (const AppError&) {
        // Nothing open: the panel keeps its last text, as while the length is not known.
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
    Panel11->setToolTip(PlainToolTip(MP().FileName()));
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

void TMain1::ScrollBar1Change() {
    SetWaveVolume(services_.volume, ScrollBar1->value());
    SetMidiVolume(services_.volume, ScrollBar1->value());
    Panel13->setText(PlayerRules::PercentText(ScrollBar1->value(), ScrollBar1->maximum()));
    Q_EMIT VolumeChanged(ScrollBar1->value());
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
