#pragma once

class Clock;
class Desktop;
class Dialogs;
class Mixer;
class Notifications;
class Power;
class SystemInfo;
class Volume;

// The system services the windows use, made once at start before any window and handed to each
// window when it is made. Tests hand over doubles.
struct Services {
    const Clock& clock;
    Dialogs& dialogs;
    Power& power;
    Volume& volume;
    Desktop& desktop;
    const SystemInfo& system;
    Mixer& mixer;
    Notifications& notifications;
};
