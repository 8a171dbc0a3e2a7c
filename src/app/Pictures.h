#pragma once

#include <QIcon>

// The program's own pictures, drawn at start so no image files need to ship.
namespace Pictures {

QIcon AppIcon();                // window and notification-area icon: a moon over a power sign
QIcon QuitIcon();               // power sign
QIcon ToTrayIcon();             // arrow down into a tray
QIcon AuthorIcon();             // "i" in a circle
QIcon PlaylistIcon();           // lines of a list
QIcon OptionsIcon();            // three sliders
QIcon ActivateIcon();           // green clock hand
QIcon StopIcon();               // red square
QIcon OpenIcon();               // folder
QPixmap Decoration(int index);  // the three pictures beside the actions: power, restart, sleep

}  // namespace Pictures
