#include "platform/Paths.h"

#include <sys/stat.h>
#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "platform/Error.h"

namespace Paths {

namespace {
QString ExecutablePath() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
}  // namespace

QString ExeDirectory() {
    return QFileInfo(ExecutablePath()).absolutePath() + QLatin1Char('/');
}

QString SettingsFile() {
    return ExecutablePath() + QStringLiteral(".ini");
}

QString StateDirectory() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.local/state");
    }
    const QString dir = base + QStringLiteral("/somnivo");
    QDir().mkpath(base);
    const QByteArray native = QFile::encodeName(dir);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        throw AppError(QStringLiteral("Cannot create directory %1").arg(dir));
    }
    return dir + QLatin1Char('/');
}

}  // namespace Paths
