#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

class IniFile;
class QWidget;

// Whether windows on the named Qt platform can be placed and tell where they are. Wayland does
// neither: every window reads back at 0,0.
bool PlatformPlacesWindows(const QString& platformName);

// Writes the place of a shown window into `section`. Where the platform cannot place windows
// only its size is written, so the place kept from another session stays. Throws AppError when
// the file cannot be written.
void WriteShownPlace(IniFile& settings, const QByteArray& section, const QWidget& window,
                     const QString& platformName = QGuiApplication::platformName());
