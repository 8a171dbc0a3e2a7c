#pragma once

#include <QApplication>
#include <functional>
#include <memory>

#include "platform/Desktop.h"

class Dialogs;
class TAutor;
class TMain1;
class TForm2;
class TNastav;
struct MainServices;

// The application object: title "Somnivo", and the general error report for every error that
// an event handler lets through.
class SomnivoApplication : public QApplication {
  public:
    SomnivoApplication(int& argc, char** argv, Dialogs& dialogs);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    Dialogs& dialogs_;
};

// The windows made at start, in the order they are made; destroyed in the same order. The main
// window owns its two dialogs, which go with it.
struct Windows {
    explicit Windows(const MainServices& services);
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    // The play list window opens folders here; it outlives the windows.
    QtDesktop desktop;
    std::unique_ptr<TMain1> main;
    TAutor* autor;
    std::unique_ptr<TForm2> playlist;
    TNastav* nastav;

    ~Windows();
    void DestroyInOrder();
};

// The program: makes its windows on the real services, shows the main window and runs until it
// is closed. `afterShow` runs once the main window has been shown (for measurements).
int RunSomnivo(int argc, char** argv, const std::function<void(TMain1&, TForm2&)>& afterShow = {});

// Ends the program the normal way (settings saved, windows closed) when the session asks it to:
// SIGTERM, SIGHUP and SIGINT are routed to closing the main window, and a failure to save is
// written to standard error rather than shown.
void RouteSessionEndTo(TMain1& main);
