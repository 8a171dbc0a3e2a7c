#pragma once

#include <QString>

// Where the program's files live.
namespace Paths {

// Directory of the running executable, with a trailing "/".
QString ExeDirectory();

// The settings file: the executable's full path + ".ini".
QString SettingsFile();

// Per-user state directory ($XDG_STATE_HOME/somnivo/, default ~/.local/state/somnivo/), with a
// trailing "/". Created with mode 0700 when missing; throws AppError when it cannot be.
QString StateDirectory();

}  // namespace Paths
