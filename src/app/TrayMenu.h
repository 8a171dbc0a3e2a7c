#pragma once

#include <QMenu>
#include <functional>

class Dialogs;
class Player;
class Switch;

// The menu of the notification-area icon: the switch and the player without the main window.
// The items that do not apply now are hidden; an item's failure is reported as a button's is.
class TrayMenu : public QMenu {
    Q_OBJECT

  public:
    // What only the main window does.
    struct WindowItems {
        std::function<void()> show, options, quit;
    };

    TrayMenu(Switch& theSwitch, Player& player, Dialogs& dialogs, WindowItems window,
             QWidget* parent);

    QAction* ShowWindow;
    QAction* AfterThisTrack;
    QAction* Postpone;
    QAction* StopSwitch;
    QAction* Options;
    QAction* Quit;

    // Shows the items that apply now; done each time the menu opens.
    void Refresh();

  private:
    QAction* Item(const QString& text, std::function<void()> handler);
    std::function<void()> Awake(std::function<void()> handler);

    Switch& switch_;
    Player& player_;
    Dialogs& dialogs_;
};
