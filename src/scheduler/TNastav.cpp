/*
 * Lets the user pick a time of day from three lists and hands it to OnTimeChosen as a fraction of
 * a day. The first showing fixes a home place centred over the main window; each activation puts
 * the dialog to the left of it, and hiding puts it back. SetTime() fills the lists beforehand, and
 * the button's handler reads them again.
 */
#include "scheduler/TNastav.h"

#include <QComboBox>
#include <QEvent>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "platform/Dialogs.h"

namespace {

// The dialog is shown this far left of its own place while it is open.
constexpr int kShift = 130;

// Items run from 0 to count - 1 in order, so an item's index is its number. SetTime() and
// BitBtn1Click() rely on this and work with indexes alone.
QComboBox* NumberList(int count, int visibleRows, QWidget* parent) {
    auto* list = new QComboBox(parent);
    for (int i = 0; i < count; ++i) {
        list->addItem(QString::number(i));
    }
    list->setMaxVisibleItems(visibleRows);
    return list;
}

}  // namespace

TNastav::TNastav(QWidget* mainWindow, Dialogs& dialogs)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
    setWindowTitle(QStringLiteral("Nastav"));
    setFixedSize(153, 97);
    QFont tahoma = font();
    tahoma.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    tahoma.setPixelSize(11);
    setFont(tahoma);

    Label1 = new QLabel(QStringLiteral("  hodiny :   minuty  : sekundy"), this);
    Label1->setGeometry(8, 8, 139, 13);
    // With 25 rows allowed for 24 items, the hours open without scrolling; the 60 minutes and
    // seconds show 31 at a time.
    Hodiny = NumberList(24, 25, this);
    Hodiny->setGeometry(8, 32, 41, 21);
    Label2 = new QLabel(QStringLiteral(":"), this);
    Label2->move(50, 35);
    Minuty = NumberList(60, 31, this);
    Minuty->setGeometry(56, 32, 41, 21);
    Label3 = new QLabel(QStringLiteral(":"), this);
    Label3->move(98, 35);
    Sekundy = NumberList(60, 31, this);
    Sekundy->setGeometry(104, 32, 41, 21);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setGeometry(40, 64, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, Reported(dialogs, this, &TNastav::BitBtn1Click));
}

void TNastav::SetTime(const TimeValue::Hms& time) {
    Hodiny->setCurrentIndex(time.hours);
    Minuty->setCurrentIndex(time.minutes);
    Sekundy->setCurrentIndex(time.seconds);
}

void TNastav::BitBtn1Click() {
    const double value =
        TimeValue::FromHms(Hodiny->currentIndex(), Minuty->currentIndex(), Sekundy->currentIndex());
    // Called while the dialog is still open; if the receiver throws, accept() is not reached and
    // the dialog stays.
    if (OnTimeChosen) {
        OnTimeChosen(value);
    }
    accept();
}

bool TNastav::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return QDialog::event(event);
}

void TNastav::showEvent(QShowEvent* event) {
    if (!home_ && mainWindow_ != nullptr) {
        const QRect main = mainWindow_->frameGeometry();
        // The difference of the two centres is the top left corner: a 153 by 97 dialog has its
        // centre at (76, 48), so a main window centred at (500, 400) gives home (424, 352), and
        // activation moves it to x 294.
        home_ = main.center() - QRect(QPoint(), size()).center();
        move(*home_);
    }
    QDialog::showEvent(event);
}

void TNastav::hideEvent(QHideEvent* event) {
    // Spontaneous hide events come from the window system, for example on minimising; only a hide
    // by the program itself sends the dialog home.
    if (!event->spontaneous()) {
        FormHide();
    }
    QDialog::hideEvent(event);
}

// Moves are made from the home place, not the current one, so a further activation while the
// dialog stays open does not walk it across the screen.
void TNastav::FormActivate() {
    if (home_) {
        move(home_->x() - kShift, home_->y());
    }
}

void TNastav::FormHide() {
    if (home_) {
        move(*home_);
    }
}
