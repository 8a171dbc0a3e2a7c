#pragma once

#include <QString>

// Where the program's files live.
namespace Paths {

// Directory of the running executable, with a trailing "/".
QString ExeDirectory();

// The settings file to read and write: the executable's full path + ".ini" where that can be
// written (a build folder, a portable copy), else the user's own copy under $XDG_CONFIG_HOME.
// Never fails and shows nothing: a place that turns out unwritable is reported when a save fails.
QString SettingsFile();

// Per-user state directory ($XDG_STATE_HOME/somnivo/, default ~/.local/state/somnivo/), with a
// trailing "/". Created with mode 0700 when missing; throws AppError when it cannot be.
QString StateDirectory();

// Per-user cache directory ($XDG_CACHE_HOME/somnivo/, default ~/.cache/somnivo/), with a trailing
// "/", for what can be made again at any time. Created with mode 0700 when missing; throws
// AppError when it cannot be.
QString CacheDirectory();

// What decides where the settings live, as found on the file system and in the environment.
struct SettingsFacts {
    QString besidePath;           // the executable's path + ".ini"
    bool besideExists = false;    // ... is there, a regular file
    bool besideWritable = false;  // ... and can be written by us
    bool folderWritable = false;  // a new file can be made beside the executable
    QString xdgConfigHome;        // as set; empty or relative means the default
    QString home;
    bool userCopyExists = false;  // the user's own copy is already there
};

// Where the settings are read from and written to. They differ only until the user's own copy
// exists, when read-only starting values lie beside an installed executable.
struct SettingsLocation {
    QString read;
    QString write;
    bool operator==(const SettingsLocation&) const = default;
};

// $XDG_CONFIG_HOME/somnivo/somnivo.ini, with ~/.config when the variable is empty or relative.
QString UserSettingsFile(const QString& xdgConfigHome, const QString& home);

// The choice itself, free of the file system, so every case can be tested anywhere.
SettingsLocation ChooseSettingsLocation(const SettingsFacts& facts);

// Finds the facts for an executable by trying, not by permission bits: root passes every
// permission check but still cannot write on a read-only mount.
SettingsFacts ReadSettingsFacts(const QString& executablePath);

// Makes the user's folder (mode 0700) and seeds the user's copy from the starting values when
// they lie elsewhere. Returns the one file to read and write from now on; failures stay silent.
QString PrepareSettingsFile(const SettingsLocation& location);

}  // namespace Paths
