#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/Dialogs.h"
#include "platform/MediaPlayer.h"
#include "platform/Services.h"
#include "player/PlayerRules.h"
#include "playlist/TrackPlayer.h"
#include "scheduler/ActionTiming.h"
#include "scheduler/PowerActions.h"
#include "scheduler/SwitchMode.h"

class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QToolButton;
class OutsideRequest;
class Switch;
class SwitchPlayer;
class TAutor;
class TForm2;
class TForm4;
class TNastav;
class TRadioGroup;
class TSRClock;
class TTrayIcon;
class TVarovani;
class TrackList;
struct CommandLine;
class TrayMenu;

// The files the program keeps between runs.
struct KeptFiles {
    QString settings;
    // The automatic play list; empty when it cannot be kept.
    QString autoPlayList;
};

// The player's state as its controls keep it (the timers and the title panel), for those outside
// the window. After Stop a click on the bar plays the file on with the title panel still reading
// "Stop": stopped, as the window shows it.
enum class PlayerState { Stopped, Playing, Paused };

// The main window: the switch-off scheduler, the player's controls and the toolbar. It is the
// player of the track list, and it makes the windows it opens: the About window, the play list
// window and the time dialog, which go with it.
class TMain1 : public QWidget, public TrackPlayer {
    Q_OBJECT

  public:
    // Plays `tracks`, which must outlive it; the player sends sound and pictures to `output`:
    // the system's outputs, or nowhere in tests.
    TMain1(const Services& services, TrackList& tracks, const KeptFiles& files,
           MediaOutput output = MediaOutput::System);
    ~TMain1() override;

    // The windows it made.
    TAutor& Autor() { return *autor_; }
    TForm2& PlayList() { return *playlist_; }
    TNastav& Nastav() { return *nastav_; }
    TVarovani& Varovani() { return *varovani_; }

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

    // The switch-off timer this window shows and drives.
    Switch& TheSwitch() { return *switch_; }
    const QString& ExeDirectory() const { return exeDirectory_; }
    // The player's media engine. Other windows reach the player through TrackPlayer only.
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

    // Scheduler: the switch's view. Spustit arms the switch; a time of day that has just passed
    // is set for tomorrow only when the user says so.
    void SpustitClick();
    void ZastavitClick();
    void Timer1Timer();
    void RadioGroup1Click();
    void RadioGroup2Click();

    // Player.
    void PlayCurrentTrack();
    void AdvanceToNextTrack() override;
    void StepToPreviousTrack() override;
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
    // another window.
    TForm4* ShowTrackInfoWindow();

    // What the play list's windows ask of the player.
    QByteArray PlayerFile() const override;
    bool LookAtPlayingFile(const QByteArray& path, const std::function<void()>& look) override;
    void ReopenPlayingFile() override;

    // Falling asleep to music: the options, the fade-out and finishing the track.
    QToolButton* SpeedButton9;
    TrayMenu* TrayIconMenu;
    // Opens the modal options dialog; OK takes its values and saves the settings.
    void SpeedButton9Click();

    // Time entry.
    void SRClock2MouseMove(int x);
    void SRClock3MouseMove(int x);
    void SRClock2MouseDown(Qt::MouseButton button);
    void SRClock3MouseDown(Qt::MouseButton button);

    // Driven from outside: the command line of a start, the desktop's media controls. Each goes
    // through the operations the buttons call, as a user would press them.
    PlayerState State() const;
    // Counts the openings of a track: every track played, or played again, gets a new number.
    int TrackSerial() const { return trackSerial_; }
    // The open track's length in milliseconds; 0 with nothing open or while it is not known.
    qint64 KnownLength();
    // Adds the files as a drop does; with `line.play`, plays the first file added (without
    // one, plays unless playing). Then stops the switch or arms it as the line asks.
    void CarryOut(const CommandLine& line);
    // A later start's command line: shows the window (hides it with `line.hidden`), then
    // carries the line out, and answers `request` once that is done or refused. An arming its
    // sender has given up on by the system's answer is not done.
    void CarryOutLaterStart(const CommandLine& line, std::shared_ptr<OutsideRequest> request);
    // Play, where playing goes on undisturbed and an empty list asks for nothing.
    void PlayUnlessPlaying();
    // Moves the open track to `ms` as a click on the bar does.
    void MoveToPosition(qint64 ms);
    // Runs a request from outside the window later, from the event loop, with its errors
    // reported as a handler's are.
    void RunFromOutside(std::function<void()> operation);

  Q_SIGNALS:
    // The player announces its changes; outside drivers listen.
    void Playing();
    void Paused();
    void Stopped();
    // Another track was opened, the open one closed, or its length became known.
    void TrackChanged();
    // The open track was moved to `ms` other than by playing on.
    void Seeked(qint64 ms);
    void VolumeChanged(int level);
    // The list was played to its end: the player wrapped from the last track to the first.
    void PlayListFinished();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateControls();
    void CreateToolBar();
    void CreateScheduler();
    void CreatePlayerPanel();
    void CreateWindows(const QString& autoPlayListFile);
    void ConnectEvents();
    // One of this window's handlers, to connect: its errors go to the general error report.
    template <class Method>
    auto Handler(Method method) {
        return Reported(services_.dialogs, this, method);
    }
    void FormCreate();
    void ReadSettings();
    bool FormCloseQuery();
    void FormClose();
    void CreateSwitch();
    std::unique_ptr<SwitchPlayer> MakePlayerForSwitch();
    // Shows the switch's state and choices on the controls.
    void ShowSwitch();
    void ShowClocks();
    void SaveAutoPlayListBeforeExit();
    void StepClock(TSRClock* clock, int group, Qt::MouseButton button);
    void NastavChosen(double value);
    void ConnectPlayer();
    // The player's state, which its controls keep: a track is loaded while Timer11 follows it,
    // playing or paused, or while it opens to play; it plays while its title also scrolls (a
    // click on the bar after Stop plays the file without that); it is paused while the title
    // panel says so.
    bool TrackLoaded() const { return Timer11.isActive() || mp_->IsOpening(); }
    bool IsPlaying() const { return TrackLoaded() && Timer2.isActive(); }
    bool IsPaused() const;
    void ShowVolume();
    void PlayerPanelEvent(QObject* watched, QEvent* event);
    void Guarded(const std::function<void()>& step);
    bool OpenCurrentTrack();
    void TrackOpened();
    void TrackFailed(const QString& text, bool outputLost);
    bool RecoverFromFailure();
    void OutputLost();
    void ComeToRest();
    void ResumeWherePaused();
    bool VolumeWheel(QObject* watched, QEvent* event);
    void TrackEnded();
    void PlayEntry(int index);
    void AnnouncePlayer();
    void CreateSleepParts();
    TrackNow PlayingTrack();
    bool LastTrackEndsWithin(int seconds);

    const Services services_;
    TrackList& tracks_;
    std::unique_ptr<MediaPlayer> mp_;
    QString settingsFile_;
    // The settings file could not be read at start, so it is not written in this run.
    bool settingsLeftAlone_ = false;
    bool sessionEnding_ = false;
    QString exeDirectory_;
    int clock2Group_ = 0;
    int clock3Group_ = 0;
    int trackSerial_ = 0;
    // The paths a recovery chain has tried, and whether one runs.
    QList<QByteArray> tried_;
    bool recovering_ = false;
    // Where the track opening now starts instead of at 0.
    std::optional<qint64> resumeAt_;
    PlayerRules::ResumePlace paused_;
    PlayerRules::WheelSteps volumeWheel_{3};
    // What the player announced last.
    struct AnnouncedTrack {
        int serial = 0;
        bool open = false;
        qint64 length = 0;
        bool operator==(const AnnouncedTrack&) const = default;
    } announcedTrack_;
    PlayerState announcedState_ = PlayerState::Stopped;
    std::unique_ptr<TVarovani> varovani_;
    // The switch asks the player through it.
    class PlayerForSwitch;
    std::unique_ptr<SwitchPlayer> playerForSwitch_;
    std::unique_ptr<Switch> switch_;
    TAutor* autor_ = nullptr;
    // Made last and gone first: it holds this window as its player.
    std::unique_ptr<TForm2> playlist_;
    TNastav* nastav_ = nullptr;
};
