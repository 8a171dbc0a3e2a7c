/*
 * Builds the notification-area menu and sends each choice either straight to the switch or to a
 * callback of the main window. Every entry is made by Item, which wraps its handler in Reported.
 * Before each opening, Refresh fits the entries to the state of the player and the switch.
 */
#include "app/TrayMenu.h"

#include "platform/Dialogs.h"
#include "player/Player.h"
#include "scheduler/Switch.h"

TrayMenu::TrayMenu(Switch& theSwitch, Player& player, Dialogs& dialogs, WindowItems window,
                   QWidget* parent)
    : QMenu(parent), switch_(theSwitch), player_(player), dialogs_(dialogs) {
    ShowWindow = Item(QStringLiteral("Zobrazit Somnivo"), Awake(std::move(window.show)));
    addSeparator();
    AfterThisTrack =
        Item(QStringLiteral("Vypnout po této skladbě"), [this] { switch_.ArmAfterThisTrack(); });
    // Made without a text, because the caption carries the minutes from the options, which Refresh
    // fills in.
    Postpone = Item(QString(), [this] { switch_.Postpone(); });
    StopSwitch = Item(QStringLiteral("Zastavit vypínač"), [this] { switch_.Stop(); });
    addSeparator();
    Options = Item(QStringLiteral("Možnosti…"), Awake(std::move(window.options)));
    Quit = Item(QStringLiteral("Ukončit"), std::move(window.quit));
    connect(this, &QMenu::aboutToShow, this, &TrayMenu::Refresh);
    // Refresh uses the item pointers, so it can run only once they are all made.
    Refresh();
}

QAction* TrayMenu::Item(const QString& text, std::function<void()> handler) {
    QAction* action = addAction(text);
    connect(action, &QAction::triggered, this, Reported(dialogs_, std::move(handler)));
    return action;
}

// An item that does not itself stop or move the switch tells that someone is awake.
std::function<void()> TrayMenu::Awake(std::function<void()> handler) {
    return [this, handler = std::move(handler)] {
        // Noted before the handler runs, since a handler may open a modal dialog and return much
        // later.
        switch_.NoteActivity();
        handler();
    };
}

void TrayMenu::Refresh() {
    AfterThisTrack->setVisible(player_.IsPlaying());
    Postpone->setText(QStringLiteral("Odložit o %1 min").arg(switch_.Options().postponeMinutes));
    Postpone->setVisible(switch_.IsActive());
    StopSwitch->setVisible(switch_.IsActive());
}
