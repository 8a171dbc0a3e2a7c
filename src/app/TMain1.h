#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "platform/MediaPlayer.h"
#include "scheduler/MissedTarget.h"
#include "scheduler/TimeValue.h"

class Clock;
class Dialogs;
class MediaPlayer;
class Volume;
class Power;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QToolButton;
class TAutor;
class TForm2;
class TForm4;
class TNastav;
class TRadioGroup;
class TSRClock;
class TTrayIcon;

// What the main window needs of the system, handed over when it is made.
struct MainServices {
    const Clock& clock;
    Dialogs& dialogs;
    Power& power;
    QString settingsFile;
    Volume& volume;
    // Where the player sends sound and pictures: the system's outputs, or nowhere in tests.
    MediaOutput mediaOutput = MediaOutput::System;
};

// The main window: the switch-off scheduler, the player's controls and the toolbar.
class TMain1 : public QWidget {
    Q_OBJECT

  public:
    explicit TMain1(const MainServices& services);
    ~TMain1() override;

    // The windows made after this one; the main window shows them and saves their places.
    void SetWindows(TAutor* autor, TForm2* playlist, TNastav* nastav);
    // Runs right before an action that ends the session or the system.
    void SetBeforeExitAction(std::function<void()> hook) { beforeExitAction_ = std::move(hook); }

    // Controls, by their design names.
    QFrame* ToolBar1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton8;
    TRadioGroup* RadioGroup1;
    TRadioGroup* RadioGroup2;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QGroupBox* GroupBox1;
    TSRClock* SRClock1;
    QFrame* Panel1;
    TSRClock* SRClock2;
    QFrame* Panel2;
    TSRClock* SRClock3;
    QFrame* Panel3;
    QToolButton* Prev;
    QToolButton* Play;
    QToolButton* Pause;
    QToolButton* Stop;
    QToolButton* Next;
    QToolButton* Open;
    QToolButton* SpeedButton3;
    QProgressBar* Bar;
    QScrollBar* ScrollBar1;
    QLabel* Panel11;
    QLabel* Panel12;
    QLabel* Panel13;
    QLabel* Panel16;
    QPushButton* Spustit;
    QPushButton* Zastavit;
    QTimer Timer1;
    QTimer Timer2;
    QTimer Timer11;
    TTrayIcon* TrayIcon;

    // The scheduler's activity flag: 1 while the switch is active.
    int Tag = 0;
    // Set when the player wraps from the last track to the first; never cleared after start.
    bool PlaylistFinished = false;
    const QString& ExeDirectory() const { return exeDirectory_; }
    // The player's media engine.
    MediaPlayer& MP() { return *mp_; }
    // The title that scrolls in Panel11 while a track plays.
    QString TitleText;
    // "counting" or empty: Panel12 shows the elapsed time; "elapsed": the remaining time.
    QString TimeDisplayMode;

    // Frame.
    // Writes the places and the choices; nothing when the file could not be read at start.
    void SaveSettings();
    // Closing because the session ends: nobody is left to answer a message box, so a failure
    // to save goes to standard error and the close goes on.
    void CloseForSessionEnd();
    void SaveSettingsForSessionEnd();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton8Click();
    void TrayIconClick();
    void FormShow();

    // Scheduler.
    void SpustitClick();
    void ZastavitClick();
    void Timer1Timer();
    void CheckTimeReached();
    void PerformAction();
    void RadioGroup1Click();

    // Player.
    void PlayCurrentTrack();
    void AdvanceToNextTrack();
    void StepToPreviousTrack();
    void Timer11Timer();
    void PlayClick();
    void PauseClick();
    void StopClick();
    void NextClick();
    void PrevClick();
    void OpenClick();
    void BarMouseDown(Qt::MouseButton button, int x);

    // Player displays and volume.
    void ScrollTitle();
    void UpdateTimeDisplay();
    void Panel12Click();
    void Panel12MouseMove();
    void Panel11MouseMove();
    void Panel13MouseMove();
    void Panel13Click();
    void ScrollBar1Change();

    // Track information: a new information window on the current entry of the play list,
    // shown beside the other windows and owned by the play list window. Every call makes
    // another window; nullptr before the play list window is known.
    TForm4* ShowTrackInfoWindow();

    // Time entry.
    void SRClock2MouseMove(int x);
    void SRClock3MouseMove(int x);
    void SRClock2MouseDown(Qt::MouseButton button);
    void SRClock3MouseDown(Qt::MouseButton button);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateControls();
    void CreateToolBar();
    void CreateScheduler();
    void CreatePlayerPanel();
    void ConnectEvents();
    void FormCreate();
    void ReadSettings();
    bool FormCloseQuery();
    void FormClose();
    void PerformChosenAction();
    void StepClock(TSRClock* clock, int group, Qt::MouseButton button);
    void NastavChosen(double value);
    void ConnectPlayer();
    void ShowVolume();
    bool PlayTrack(QList<QByteArray>& tried);
    bool RecoverFrom(QList<QByteArray>& tried);
    void ComeToRest();
    void ResumeAtBar();
    void TrackEnded();

    const Clock& clock_;
    Dialogs& dialogs_;
    Power& power_;
    Volume& volume_;
    std::unique_ptr<MediaPlayer> mp_;
    QString settingsFile_;
    // The settings file could not be read at start, so it is not written in this run.
    bool settingsLeftAlone_ = false;
    bool sessionEnding_ = false;
    QString exeDirectory_;
    LongTimeFormat longTime_;
    MissedTarget missed_;
    int clock2Group_ = 0;
    int clock3Group_ = 0;
    TAutor* autor_ = nullptr;
    TForm2* playlist_ = nullptr;
    TNastav* nastav_ = nullptr;
    std::function<void()> beforeExitAction_;
};
