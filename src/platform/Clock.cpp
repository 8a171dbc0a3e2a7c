#include "platform/Clock.h"

#include <QDate>
#include <QTime>

double SystemClock::TimeOfDay() const {
    return QTime::currentTime().msecsSinceStartOfDay() / 86400000.0;
}

double SystemClock::Today() const {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}
