/*
 * Holds one idle lock for each reason; a lock already held is kept, so Follow can be called over
 * and over.
 */
#include "scheduler/IdleInhibitors.h"

void IdleInhibitors::Follow(bool switchSet, bool playing, bool acting) {
    Hold(switchLock_, switchSet && !acting, QStringLiteral("Je nastaven vypínač"));
    Hold(musicLock_, playing && !acting, QStringLiteral("Přehrává se hudba"));
}

void IdleInhibitors::Hold(std::unique_ptr<PowerLock>& lock, bool wanted, const QString& why) {
    if (!wanted) {
        lock.reset();
    } else if (!lock) {
        lock = power_.InhibitIdle(why);
    }
}
