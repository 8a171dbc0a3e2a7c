#include "scheduler/PowerActions.h"

void ExitWindowsPrivileged(Power& power, uint32_t flags, bool interactive, Power::Done done) {
    if (flags & (kExitShutdown | kExitPowerOff)) {
        power.Request(PowerRequest::PowerOff, interactive, std::move(done));
    } else if (flags & kExitReboot) {
        power.Request(PowerRequest::Reboot, interactive, std::move(done));
    } else {
        power.Request(PowerRequest::LogOff, interactive, std::move(done));
    }
}

void SuspendSystem(Power& power, bool hibernate, bool interactive, Power::Done done) {
    power.Request(hibernate ? PowerRequest::Hibernate : PowerRequest::Suspend, interactive,
                  std::move(done));
}

QString PowerActionText(PowerAction action) {
    switch (action) {
        case PowerAction::ShutDown:
            return QStringLiteral("vypnout počítač");
        case PowerAction::Restart:
            return QStringLiteral("restartovat");
        case PowerAction::LogOff:
            return QStringLiteral("odhlásit uživatele");
        case PowerAction::Standby:
            return QStringLiteral("úsporný režim");
        case PowerAction::Hibernate:
            return QStringLiteral("režim spánku");
    }
    return {};
}

std::optional<PowerRequest> RequestOf(PowerAction action) {
    switch (action) {
        case PowerAction::ShutDown:
            return PowerRequest::PowerOff;
        case PowerAction::Restart:
            return PowerRequest::Reboot;
        case PowerAction::LogOff:
            return PowerRequest::LogOff;
        case PowerAction::Standby:
            return PowerRequest::Suspend;
        case PowerAction::Hibernate:
            return PowerRequest::Hibernate;
    }
    return std::nullopt;
}

bool PerformPowerAction(Power& power, PowerAction action, bool interactive, Power::Done done) {
    switch (action) {
        case PowerAction::ShutDown:
            ExitWindowsPrivileged(power, kExitShutdown | kExitForce | kExitPowerOff, interactive,
                                  std::move(done));
            return true;
        case PowerAction::Restart:
            ExitWindowsPrivileged(power, kExitReboot | kExitForce, interactive, std::move(done));
            return true;
        case PowerAction::LogOff:
            ExitWindowsPrivileged(power, kExitLogOff | kExitForce, interactive, std::move(done));
            return true;
        case PowerAction::Standby:
            SuspendSystem(power, false, interactive, std::move(done));
            return true;
        case PowerAction::Hibernate:
            SuspendSystem(power, true, interactive, std::move(done));
            return true;
    }
    return false;
}
