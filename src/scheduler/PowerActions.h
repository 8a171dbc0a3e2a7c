#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "platform/Power.h"

// What the switch does: the items of "Co udělat?" in their order.
enum class PowerAction : unsigned { ShutDown, Restart, LogOff, Standby, Hibernate, StopMusic };

// Everything the program knows of one action, in one row.
struct PowerActionInfo {
    PowerAction action;
    const char* text;        // the item's text, UTF-8 ("vypnout počítač")
    const char* optionName;  // the command line's name ("poweroff")
    // What logind is asked; none for an action of the program's own.
    std::optional<PowerRequest> request;
    bool endsSession;  // the program is ended by force: what it keeps is saved first
};

// Every action, in the order of the items.
const QList<PowerActionInfo>& PowerActions();

// The row of the action; none for no action.
const PowerActionInfo* InfoOf(PowerAction action);

// The action of the radio group's item index; an index outside the items (-1: none chosen) is
// no action.
constexpr PowerAction PowerActionOf(int itemIndex) {
    return static_cast<PowerAction>(static_cast<unsigned>(itemIndex));
}

// The action's item text ("vypnout počítač"); empty for no action.
QString PowerActionText(PowerAction action);

// The system's request for the action; none for no action, or one the program does itself.
std::optional<PowerRequest> RequestOf(PowerAction action);

// The action named so on the command line; none for an unknown name.
std::optional<PowerAction> PowerActionNamed(const QByteArray& name);

// Whether the action ends the program by force; false for no action.
bool EndsSession(PowerAction action);

// Performs the action once; `done` gets the system's answer. An action without a request does
// nothing and returns false.
bool PerformPowerAction(Power& power, PowerAction action, bool interactive, Power::Done done);
