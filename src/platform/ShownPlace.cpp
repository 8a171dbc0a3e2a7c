/*
 * Saves a window's size on every platform, but its position only where the platform can report
 * one.
 */
#include "platform/ShownPlace.h"

#include "platform/IniFile.h"
#include "platform/WindowPlace.h"

bool PlatformPlacesWindows(const QString& platformName) {
    // A prefix test, so "wayland-egl" counts as Wayland just as "wayland" does.
    return !platformName.startsWith(QLatin1String("wayland"));
}

void WriteShownPlace(IniFile& settings, const QByteArray& section, const QWidget& window,
                     const QString& platformName) {
    const WindowPlace shown = PlaceOf(window);
    if (PlatformPlacesWindows(platformName)) {
        WritePlace(settings, section, shown);
        return;
    }
    settings.WriteInteger(section, "Height", shown.height);
    settings.WriteInteger(section, "Width", shown.width);
}
