#pragma once

#include <QMenu>
#include <functional>

// The menu of the notification-area icon: the switch and the player without the main window.
// Each item calls its handler; the items that do not apply now are hidden.
class TrayMenu : public QMenu {
    Q_OBJECT

  public:
    struct State {
        bool playing = false;
        bool switchActive = false;
        int postponeMinutes = 10;
    };
    struct Handlers {
        std::function<State()> state;
        std::function<void()> show, afterThisTrack, postpone, stop, options, quit;
    };

    TrayMenu(Handlers handlers, QWidget* parent);

    QAction* ShowWindow;
    QAction* AfterThisTrack;
    QAction* Postpone;
    QAction* StopSwitch;
    QAction* Options;
    QAction* Quit;

    // Shows the items that apply now; done each time the menu opens.
    void Refresh();

  private:
    QAction* Item(const QString& text, const std::function<void()>& handler);

    Handlers handlers_;
};
