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

void PerformPowerAction(Power& power, int action) {
    switch (action) {
        case 0:
            ExitWindowsPrivileged(power, kExitShutdown | kExitForce | kExitPowerOff);
            break;
        case 1:
            ExitWindowsPrivileged(power, kExitReboot | kExitForce);
            break;
        case 2:
            ExitWindowsPrivileged(power, kExitLogOff | kExitForce);
            break;
        case 3:
            SuspendSystem(power, false, false, false);
            break;
        case 4:
            SuspendSystem(power, true, false, false);
            break;
        default:
            break;
    }
}
