/*
 * Runs the make-media script at most once per process and keeps its outcome, either a directory or
 * an error text, for every later caller.
 */
#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace {

// Without the variable the script is found relative to this source file, so the source tree must
// still be in place.
QString FixtureScript() {
    const QString data = qEnvironmentVariable("SOMNIVO_TEST_DATA");
    const QString base =
        data.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/..")
                       : data;
    return base + QStringLiteral("/fixtures/make-media");
}

struct Made {
    QString dir;
    QString error;
};

Made MakeFixtures() {
    QString dir = qEnvironmentVariable("SOMNIVO_MEDIA_FIXTURES");
    if (dir.isEmpty()) {
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/media-fixtures");
    }
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("/bin/bash"), {FixtureScript(), dir});
    // waitForFinished() is also false when bash could not be started, so that case ends here as
    // well.
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0) {
        script.kill();
        return {QString(), QStringLiteral("%1 failed: %2")
                               .arg(FixtureScript(), QString::fromLocal8Bit(script.readAll()))};
    }
    return {dir, QString()};
}

}  // namespace

QString MediaFixtureDir(QString* error) {
    // A failure is kept like a success: later calls return the same error without trying again.
    static const Made made = MakeFixtures();
    if (error) {
        *error = made.error;
    }
    return made.dir;
}
