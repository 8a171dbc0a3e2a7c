#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <tuple>

#include "platform/Error.h"
#include "platform/OwnFiles.h"

namespace Paths {

namespace {
QString ExecutablePath() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// Makes the directory (its parents as usual) with mode 0700 for itself.
bool MakePrivateDirectory(const QString& dir) {
    QDir().mkpath(QFileInfo(dir).absolutePath());
    const QByteArray native = QFile::encodeName(dir);
    return ::mkdir(native.constData(), 0700) == 0 || errno == EEXIST;
}

bool IsRegularFile(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether a file can be made in the folder, found by making one and removing it again.
bool CanMakeFileIn(const QString& folder) {
    QByteArray probe = QFile::encodeName(folder) + "/.somnivo-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

// Copies the starting values into the user's new copy, through a file renamed into place.
void SeedFrom(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        return;
    }
    // A copy that cannot be made is left to the first save to report.
    std::ignore = SaveWholeFile(to, source.readAll());
}

// $<variable>/somnivo/, with ~/<fallback> when the variable is empty or relative; made with mode
// 0700 when missing.
QString UserDirectory(const char* variable, const char* fallback) {
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback);
    }
    const QString dir = base + QStringLiteral("/somnivo");
    if (!MakePrivateDirectory(dir)) {
        throw AppError(QStringLiteral("Cannot create directory %1").arg(dir));
    }
    return dir + QLatin1Char('/');
}

}  // namespace

QString ExeDirectory() {
    return QFileInfo(ExecutablePath()).absolutePath() + QLatin1Char('/');
}

QString SettingsFile() {
    return PrepareSettingsFile(ChooseSettingsLocation(ReadSettingsFacts(ExecutablePath())));
}

QString StateDirectory() {
    return UserDirectory("XDG_STATE_HOME", ".local/state");
}

QString CacheDirectory() {
    return UserDirectory("XDG_CACHE_HOME", ".cache");
}

QString UserSettingsFile(const QString& xdgConfigHome, const QString& home) {
    const QString base =
        QDir::isAbsolutePath(xdgConfigHome) ? xdgConfigHome : home + QStringLiteral("/.config");
    return base + QStringLiteral("/somnivo/somnivo.ini");
}

SettingsLocation ChooseSettingsLocation(const SettingsFacts& facts) {
    if (facts.folderWritable || (facts.besideExists && facts.besideWritable)) {
        return {facts.besidePath, facts.besidePath};
    }
    const QString user = UserSettingsFile(facts.xdgConfigHome, facts.home);
    const bool startFromBeside = facts.besideExists && !facts.userCopyExists;
    return {startFromBeside ? facts.besidePath : user, user};
}

SettingsFacts ReadSettingsFacts(const QString& executablePath) {
    SettingsFacts facts;
    facts.besidePath = executablePath + QStringLiteral(".ini");
    facts.besideExists = IsRegularFile(facts.besidePath);
    facts.besideWritable = facts.besideExists && !IsReadOnlyFile(facts.besidePath);
    facts.folderWritable = CanMakeFileIn(QFileInfo(executablePath).absolutePath());
    facts.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    facts.home = QDir::homePath();
    facts.userCopyExists = QFileInfo::exists(UserSettingsFile(facts.xdgConfigHome, facts.home));
    return facts;
}

QString PrepareSettingsFile(const SettingsLocation& location) {
    if (!MakePrivateDirectory(QFileInfo(location.write).absolutePath())) {
        return location.write;
    }
    if (location.read != location.write && !QFileInfo::exists(location.write)) {
        SeedFrom(location.read, location.write);
    }
    return location.write;
}

}  // namespace Paths
