/*
 * Answers questions about the switch's actions from one table with a row for each. The lookups
 * scan the table and give an empty result for a value without a row, so a choice of no action
 * passes through without a special case.
 */
#include "scheduler/PowerActions.h"

#include <QByteArray>

const QList<PowerActionInfo>& PowerActions() {
    static const QList<PowerActionInfo> kActions = {
        {PowerAction::ShutDown, "vypnout počítač", "poweroff", PowerRequest::PowerOff, true},
        {PowerAction::Restart, "restartovat", "reboot", PowerRequest::Reboot, true},
        {PowerAction::LogOff, "odhlásit uživatele", "logout", PowerRequest::LogOff, true},
        {PowerAction::Standby, "úsporný režim", "suspend", PowerRequest::Suspend, false},
        {PowerAction::Hibernate, "režim spánku", "hibernate", PowerRequest::Hibernate, false},
        {PowerAction::StopMusic, "jen zastavit hudbu", "stop", std::nullopt, false},
    };
    return kActions;
}

const PowerActionInfo* InfoOf(PowerAction action) {
    for (const PowerActionInfo& info : PowerActions()) {
        if (info.action == action) {
            // Points into the static table, so the pointer stays valid after the call.
            return &info;
        }
    }
    // PowerActionOf(-1) yields a value no row holds and ends here.
    return nullptr;
}

QString PowerActionText(PowerAction action) {
    const PowerActionInfo* info = InfoOf(action);
    return info != nullptr ? QString::fromUtf8(info->text) : QString();
}

std::optional<PowerRequest> RequestOf(PowerAction action) {
    const PowerActionInfo* info = InfoOf(action);
    // Empty in two cases: no row, or a row without a request, as for StopMusic.
    return info != nullptr ? info->request : std::nullopt;
}

std::optional<PowerAction> PowerActionNamed(const QByteArray& name) {
    for (const PowerActionInfo& info : PowerActions()) {
        if (name == info.optionName) {
            return info.action;
        }
    }
    return std::nullopt;
}

bool EndsSession(PowerAction action) {
    const PowerActionInfo* info = InfoOf(action);
    return info != nullptr && info->endsSession;
}

bool PerformPowerAction(Power& power, PowerAction action, bool interactive, Power::Done done) {
    const std::optional<PowerRequest> request = RequestOf(action);
    // `done` is not called on this path; the false is the caller's only answer.
    if (!request) {
        return false;
    }
    power.Request(*request, interactive, std::move(done));
    return true;
}
