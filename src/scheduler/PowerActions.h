#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/Power.h"

// Exit flags of the program's actions.
constexpr uint32_t kExitLogOff = 0;
constexpr uint32_t kExitShutdown = 1;
constexpr uint32_t kExitReboot = 2;
constexpr uint32_t kExitForce = 4;
constexpr uint32_t kExitPowerOff = 8;

// Ends the user's session or the system as the flags say: 13 powers off, 6 restarts, 4 logs the
// user off. `done` gets the system's answer.
void ExitWindowsPrivileged(Power& power, uint32_t flags, bool interactive, Power::Done done);

// Standby (hibernate false) or hibernation. The system decides on forcing and wake events.
void SuspendSystem(Power& power, bool hibernate, bool interactive, Power::Done done);

// What the switch does: the items of "Co udělat?" in their order.
enum class PowerAction : unsigned { ShutDown, Restart, LogOff, Standby, Hibernate };

// The action of the radio group's item index; an index outside the items (-1: none chosen) is
// no action.
constexpr PowerAction PowerActionOf(int itemIndex) {
    return static_cast<PowerAction>(static_cast<unsigned>(itemIndex));
}

// Shutdown, restart and log-off end the program by force.
constexpr bool EndsSession(PowerAction action) {
    return action <= PowerAction::LogOff;
}

// The action's item text ("vypnout počítač"); empty for no action.
QString PowerActionText(PowerAction action);

// The system's request for the action; none for no action.
std::optional<PowerRequest> RequestOf(PowerAction action);

// Performs the action once; `done` gets the system's answer. No action does nothing and returns
// false.
bool PerformPowerAction(Power& power, PowerAction action, bool interactive, Power::Done done);
