#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Services.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class Player;
class PlayerPanel;
class Remote;
class Switch;
class TAutor;
class TForm2;
class TForm4;
class TNastav;
class TRadioGroup;
class TSRClock;
class TTrayIcon;
class TrackList;
class TrayMenu;
class WindowSight;

// The files the program keeps between runs.
struct KeptFiles {
    QString settings;
    // The automatic play list; empty when it cannot be kept.
    QString autoPlayList;
};

// The main window: the switch-off scheduler, the player's controls and the toolbar, a view of the
// switch and of the player. It makes the windows it opens: the About window, the play list window
// and the time dialog, which go with it.
class TMain1 : public QWidget {
    Q_OBJECT

  public:
    // Shows `player`, the list it plays and the switch; they must outlive it.
    TMain1(const Services& services, TrackList& tracks, Player& player, Switch& theSwitch,
           const KeptFiles& files);
    ~TMain1() override;

    // The windows it made.
    // Made when first asked: its picture need not hold up the start.
    TAutor& Autor();
    TForm2& PlayList() { return *playlist_; }
    TNastav& Nastav() { return *nastav_; }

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
    QPushButton* Spustit;
    QPushButton* Zastavit;
    QTimer Timer1;
    TTrayIcon* TrayIcon;

    // The switch-off timer this window shows and drives.
    Switch& TheSwitch() { return switch_; }
    const QString& ExeDirectory() const { return exeDirectory_; }
    // Whether anyone can see this window; nothing of it is drawn while nobody can.
    WindowSight& Sight() { return *sight_; }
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
    void AimTick();
    void RadioGroup1Click();
    void RadioGroup2Click();

    // Player: the panel shows the player; Play and Open also reach the play list window.
    PlayerPanel& PlayerView() { return *playerView_; }
    void PlayClick();
    void OpenClick();

    // Track information: a new information window on the current entry of the play list,
    // shown beside the other windows and owned by the play list window. Every call makes
    // another window.
    TForm4* ShowTrackInfoWindow();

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

    // Follows what is asked from outside the windows.
    void FollowRemote(Remote& remote);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateControls();
    void CreateToolBar();
    void CreateScheduler();
    void CreatePlayerPanel();
    void CreateWindows(const QString& autoPlayListFile, const IniFile& settings);
    void ConnectEvents();
    // One of this window's handlers, to connect: its errors go to the general error report.
    template <class Method>
    auto Handler(Method method) {
        return Reported(services_.dialogs, this, method);
    }
    void FormCreate(const IniFile& settings);
    void ReadSettings(const IniFile& ini);
    bool FormCloseQuery();
    void FormClose();
    void ConnectSwitch();
    // Shows the switch's state and choices on the controls.
    void ShowSwitch();
    void ShowClocks();
    void SaveAutoPlayListBeforeExit();
    void StepClock(TSRClock* clock, int group, Qt::MouseButton button);
    void NastavChosen(double value);
    void ConnectPlayer();
    void CreateSleepParts();

    const Services services_;
    TrackList& tracks_;
    Player& player_;
    Switch& switch_;
    // Read once at start, and again for a save only when it changed on the disk meanwhile.
    IniFile settings_;
    // The settings file could not be read at start, so it is not written in this run.
    bool settingsLeftAlone_ = false;
    bool sessionEnding_ = false;
    QString exeDirectory_;
    int clock2Group_ = 0;
    int clock3Group_ = 0;
    PlayerPanel* playerView_ = nullptr;
    WindowSight* sight_ = nullptr;
    TAutor* autor_ = nullptr;
    std::unique_ptr<TForm2> playlist_;
    TNastav* nastav_ = nullptr;
};
