#pragma once

#include <QApplication>
#include <QTranslator>
#include <functional>
#include <memory>

#include "platform/MediaPlayer.h"
#include "player/Player.h"
#include "playlist/TrackList.h"

class Dialogs;
class LeftOffPlace;
class Remote;
class TAutor;
class TMain1;
class TForm2;
class TNastav;
class TVarovani;
class Switch;
struct Services;

// The application object: title "Somnivo", and the general error report as the last catch for
// an error that no handler's own report caught.
class SomnivoApplication : public QApplication {
  public:
    SomnivoApplication(int& argc, char** argv, Dialogs& dialogs);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    void LoadQtTranslations();

    Dialogs& dialogs_;
    QTranslator translator_;
};

// The program made at start: the track list and its player first, gone last; the windows over
// them, and what drives them from outside. The main window makes the other windows, which go
// with it.
struct ProgramWindows {
    // The settings live in `settingsFile`; the player plays to `output`.
    ProgramWindows(const Services& services, const QString& settingsFile,
                   MediaOutput output = MediaOutput::System);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TrackList tracks;
    // Where the music stopped for the night; none without a state folder.
    std::unique_ptr<LeftOffPlace> leftOff;
    Player player;
    // The switch's own warning, for a desktop without notifications that show actions.
    std::unique_ptr<TVarovani> warning;
    std::unique_ptr<Switch> theSwitch;
    std::unique_ptr<TMain1> main;
    std::unique_ptr<Remote> remote;
    // The main window's own windows (the About window is made when first asked).
    TForm2* playlist;
    TNastav* nastav;
};

// The program: makes its windows on the real services, shows the main window and runs until it
// is closed. `afterShow` runs once the main window has been shown (for measurements).
int RunSomnivo(int argc, char** argv, const std::function<void(TMain1&, TForm2&)>& afterShow = {});

// Ends the program the normal way (settings saved, windows closed) when the session asks it to:
// SIGTERM, SIGHUP and SIGINT are routed to closing the main window, and a failure to save is
// written to standard error rather than shown.
void RouteSessionEndTo(TMain1& main);
