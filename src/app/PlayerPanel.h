#pragma once

#include <QFrame>
#include <QString>
#include <QTimer>

#include "player/PlayerRules.h"

class Dialogs;
class Mixer;
class Player;
class QLabel;
class QScrollBar;
class QToolButton;
class TSmoothBar;

// The player's panel of the main window: its buttons, the position bar, the volume and the
// displays, a view of the player. Play, Open and the play list's toggle are the window's, which
// knows the play list window.
class PlayerPanel : public QFrame {
    Q_OBJECT

  public:
    PlayerPanel(QWidget* parent, Player& player, Dialogs& dialogs, Mixer& mixer);

    // Controls, by their design names.
    QToolButton* Prev;
    QToolButton* Play;
    QToolButton* Pause;
    QToolButton* Stop;
    QToolButton* Next;
    QToolButton* Open;
    QToolButton* SpeedButton3;
    TSmoothBar* Bar;
    QScrollBar* ScrollBar1;
    QLabel* Panel11;
    QLabel* Panel12;
    QLabel* Panel13;
    QLabel* Panel16;
    // Scrolls the title while a track plays and the window is shown.
    QTimer Timer2;
    // The title that scrolls in Panel11.
    QString TitleText;
    // "counting" or empty: Panel12 shows the elapsed time; "elapsed": the remaining time.
    QString TimeDisplayMode;

    void PauseClick();
    void StopClick();
    void NextClick();
    void PrevClick();
    void BarMouseDown(Qt::MouseButton button, int x);
    void ScrollTitle();
    void UpdateTimeDisplay();
    void Panel12Click();
    void Panel12MouseMove();
    void Panel11MouseMove();
    void Panel13MouseMove();
    void Panel13Click();
    // Shows the volume the player has.
    void ShowVolume(int level);
    // Whether the window can be seen: the title scrolls only then.
    void SetWindowSeen(bool seen);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    void CreateDisplays();
    void Connect();
    template <class Method>
    auto Handler(Method method);
    void ShowPlaying();
    void FollowTitle();
    void ShowStill(const QString& title);
    void ShowStopped();
    void ShowPosition();
    void ShowResumedFrom(qint64 ms);
    void ShowMove(qint64 ms);
    void PanelEvent(QObject* watched, QEvent* event);
    bool VolumeWheel(QObject* watched, QEvent* event);

    Player& player_;
    Dialogs& dialogs_;
    Mixer& mixer_;
    // The track whose title the title panel scrolls.
    int shownSerial_ = 0;
    // The title panel says where the track went on, until the player's next look.
    bool holdTitle_ = false;
    bool windowSeen_ = false;
    PlayerRules::WheelSteps volumeWheel_{3};
};
