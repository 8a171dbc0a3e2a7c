#include "app/TrayMenu.h"

TrayMenu::TrayMenu(Handlers handlers, QWidget* parent)
    : QMenu(parent), handlers_(std::move(handlers)) {
    ShowWindow = Item(QStringLiteral("Zobrazit Somnivo"), handlers_.show);
    addSeparator();
    AfterThisTrack = Item(QStringLiteral("Vypnout po této skladbě"), handlers_.afterThisTrack);
    Postpone = Item(QString(), handlers_.postpone);
    StopSwitch = Item(QStringLiteral("Zastavit vypínač"), handlers_.stop);
    addSeparator();
    Options = Item(QStringLiteral("Možnosti…"), handlers_.options);
    Quit = Item(QStringLiteral("Ukončit"), handlers_.quit);
    connect(this, &QMenu::aboutToShow, this, &TrayMenu::Refresh);
    Refresh();
}

QAction* TrayMenu::Item(const QString& text, const std::function<void()>& handler) {
    QAction* action = addAction(text);
    connect(action, &QAction::triggered, this, [handler] { handler(); });
    return action;
}

void TrayMenu::Refresh() {
    const State state = handlers_.state();
    AfterThisTrack->setVisible(state.playing);
    Postpone->setText(QStringLiteral("Odložit o %1 min").arg(state.postponeMinutes));
    Postpone->setVisible(state.switchActive);
    StopSwitch->setVisible(state.switchActive);
}
