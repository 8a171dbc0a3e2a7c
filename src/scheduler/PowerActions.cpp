#include "scheduler/PowerActions.h"

#include "platform/Power.h"

bool ExitWindowsPrivileged(Power& power, uint32_t flags) {
    if (flags & (kExitShutdown | kExitPowerOff)) {
        return power.PowerOff();
    }
    if (flags & kExitReboot) {
        return power.Reboot();
    }
    return power.LogOff();
}

bool SuspendSystem(Power& power, bool hibernate, bool /*force*/, bool /*disableWakeEvents*/) {
    return hibernate ? power.Hibernate() : power.Suspend();
}

void PerformPowerAction(Power& power, PowerAction action) {
    switch (action) {
        case PowerAction::ShutDown:
            ExitWindowsPrivileged(power, kExitShutdown | kExitForce | kExitPowerOff);
            break;
        case PowerAction::Restart:
            ExitWindowsPrivileged(power, kExitReboot | kExitForce);
            break;
        case PowerAction::LogOff:
            ExitWindowsPrivileged(power, kExitLogOff | kExitForce);
            break;
        case PowerAction::Standby:
            SuspendSystem(power, false, false, false);
            break;
        case PowerAction::Hibernate:
            SuspendSystem(power, true, false, false);
            break;
        default:
            break;
    }
}
