#include "platform/SleepWatch.h"

LogindSleepWatch::LogindSleepWatch(QDBusConnection bus) {
    // Without a system bus nothing comes, as on a computer that never sleeps.
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                this, SLOT(OnPrepareForSleep(bool)));
}

void LogindSleepWatch::OnPrepareForSleep(bool sleeping) {
    if (sleeping) {
        Q_EMIT GoingToSleep();
    } else {
        Q_EMIT WokenUp();
    }
}
