#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class Dialogs;
class OutsideRequest;
class Player;
class Switch;
class TrackList;
struct CommandLine;

// What reaches the program from outside its windows: the command line of a start or of a later
// one, and the desktop's media controls. It asks the player and the switch, as the buttons do;
// what the windows should do it asks by its signals.
class Remote : public QObject {
    Q_OBJECT

  public:
    // Adds files and folders as a drop onto the play list does.
    using AddFiles = std::function<void(const QList<QByteArray>&)>;

    Remote(Player& player, Switch& theSwitch, TrackList& tracks, Dialogs& dialogs,
           AddFiles addFiles);

    // Adds the files; with `line.play`, plays the first file added (without one, plays unless
    // playing). Then stops the switch or arms it as the line asks.
    void CarryOut(const CommandLine& line);
    // A later start's command line: shows the main window (hides it with `line.hidden`), then
    // carries the line out, and answers `request` once that is done or refused. An arming its
    // sender has given up on by the system's answer is not done.
    void CarryOutLaterStart(const CommandLine& line, std::shared_ptr<OutsideRequest> request);
    // Runs a request later, from the event loop, with its errors reported as a handler's are:
    // whoever asked has had the answer first, and a message box cannot hold them up.
    void RunLater(std::function<void()> operation);
    // Until Release, requests wait in the order they came: the play list they act on is not
    // there yet.
    void Hold() { held_ = true; }
    void Release();

  Q_SIGNALS:
    void RaiseRequested();
    void HideRequested();
    void QuitRequested();

  private:
    Player& player_;
    Switch& switch_;
    TrackList& tracks_;
    Dialogs& dialogs_;
    AddFiles addFiles_;
    bool held_ = false;
    std::vector<std::function<void()>> waiting_;
};
