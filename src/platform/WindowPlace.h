#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>

class IniFile;
class QWidget;

// A window's place and size as the settings file keeps them: the outer left and top edges and
// the outer height and width. The outer size is taken as the inner size plus a fixed frame,
// whatever the window manager draws, so a place written and read again is the same.
struct WindowPlace {
    int left = 0;
    int top = 0;
    int height = 0;
    int width = 0;
};

WindowPlace PlaceOf(const QWidget& window);
// The inner size of a place, limited to what a window can have.
QSize InnerSize(const WindowPlace& place);
// Moves and sizes the window to a place read from the settings, kept on the desktop.
void ApplyPlace(QWidget& window, const WindowPlace& place);

// A place kept on `desktop`: neither side larger than the desktop's, and the window moved in as
// far as it takes to lie on it. Computed wide, so any stored numbers are safe.
WindowPlace KeepOnDesktop(const WindowPlace& place, const QRect& desktop);
// All screens together.
QRect DesktopArea();

// The place kept in `section` of the settings file: its keys Left, Top, Height and Width, each
// taken from `fallback` where the file has no number for it.
WindowPlace ReadPlace(const IniFile& settings, const QByteArray& section,
                      const WindowPlace& fallback);
// Writes the four keys of a place into `section`. Throws AppError when the file cannot be
// written.
void WritePlace(IniFile& settings, const QByteArray& section, const WindowPlace& place);
