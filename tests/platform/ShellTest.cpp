#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/Shell.h"
#include "support/ScopedEnv.h"

namespace {

// Puts stand-ins for the mixer programs into an otherwise empty PATH; each writes its name and
// arguments into a file named after it when it runs.
class MixerPath {
  public:
    explicit MixerPath(std::initializer_list<const char*> programs)
        : path_("PATH", QFile::encodeName(dir_.path())) {
        for (const char* program : programs) {
            QFile script(dir_.path() + QLatin1Char('/') + QLatin1String(program));
            script.open(QIODevice::WriteOnly);
            // Renamed into place whole, since the test reads the record as soon as it appears;
            // mv by its full name, as PATH holds only the stand-ins.
            script.write(
                "#!/bin/sh\nprintf '%s' \"${0##*/} $*\" >\"$0.part\" && /bin/mv \"$0.part\" "
                "\"$0.ran\"\n");
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        }
    }

    // The name and arguments the stand-in ran with, once it has run; empty if it did not.
    QString Ran(const char* program) const {
        QFile record(dir_.path() + QLatin1Char('/') + QLatin1String(program) +
                     QStringLiteral(".ran"));
        QElapsedTimer timer;
        timer.start();
        while (!record.exists() && timer.elapsed() < 5000) {
            QThread::msleep(20);
        }
        return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()) : QString();
    }

  private:
    QTemporaryDir dir_;
    ScopedEnv path_;
};

TEST(StartMixer, StartsTheFirstMixerFoundOnPath) {
    struct Case {
        std::initializer_list<const char*> present;
        const char* started;
        const char* ran;
    };
    const Case cases[] = {
        {{"pavucontrol", "pwvucontrol", "gnome-control-center"}, "pavucontrol", "pavucontrol "},
        {{"pwvucontrol", "gnome-control-center"}, "pwvucontrol", "pwvucontrol "},
        {{"gnome-control-center"}, "gnome-control-center", "gnome-control-center sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started);
        const MixerPath path(c.present);
        EXPECT_TRUE(StartMixer());
        EXPECT_EQ(path.Ran(c.started), QString::fromLatin1(c.ran));
    }
}

TEST(StartMixer, FailsWhenNoMixerIsFound) {
    const MixerPath path({});
    EXPECT_FALSE(StartMixer());
}

}  // namespace
