/*
 * Creates the services, then the windows that use them, runs the event loop and returns its
 * result.
 */
#include "app/Application.h"
#include "app/TMain1.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Power.h"

int main(int argc, char** argv) {
    QtDialogs dialogs;
    SomnivoApplication app(argc, argv, dialogs);
    SystemClock clock;
    LogindPower power;
    const MainServices services{clock, dialogs, power, Paths::SettingsFile()};

    Windows windows(services);
    RouteSessionEndTo(*windows.main);
    // The session manager asks before a log-off or shutdown that it does not force.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, windows.main.get(),
                     [&windows] { windows.main->SaveSettings(); });
    windows.main->show();
    const int result = app.exec();
    // The windows go while the application object still exists, as Qt requires of widgets; the
    // locals then go in reverse order of declaration.
    windows.DestroyInOrder();
    return result;
}
