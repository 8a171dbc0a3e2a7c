#include <gtest/gtest.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <optional>

#include "support/FileBytes.h"
#include "support/SmallDisk.h"
#include "support/XDisplay.h"

namespace {

// The real program, copied into a folder of its own so that its settings file lies there too,
// with its automatic play list in that folder as well. The folder may be a small disk of its
// own, with room for the program and a little more.
class ProgramCopy {
  public:
    enum class Disk { Roomy, Small };

    explicit ProgramCopy(const XDisplay& display, Disk disk = Disk::Roomy) {
        const QString built =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../somnivo");
        if (disk == Disk::Small) {
            disk_.emplace(dir_.path(), QFileInfo(built).size() + 1024 * 1024);
        }
        copied_ = (!disk_ || disk_->Mounted()) && QFile::copy(built, Program()) &&
                  QDir().mkpath(dir_.filePath(QStringLiteral("state/somnivo")));
        QProcessEnvironment env = display.Environment();
        env.insert(QStringLiteral("XDG_STATE_HOME"), dir_.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        process_.setProcessEnvironment(env);
    }
    ~ProgramCopy() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

    bool Copied() const { return copied_; }
    QString Program() const { return dir_.filePath(QStringLiteral("somnivo")); }
    QString Settings() const { return Program() + QStringLiteral(".ini"); }
    QString List() const { return dir_.filePath(QStringLiteral("state/somnivo/PlayList.plf")); }
    QProcess& Process() { return process_; }
    void Start() { process_.start(Program(), {}); }
    bool FillDisk() const { return disk_ && disk_->Fill(); }

  private:
    QTemporaryDir dir_;
    std::optional<SmallDisk> disk_;
    QProcess process_;
    bool copied_ = false;
};

// The session ends while the settings file is read-only: the failed save goes to standard
// error instead of a message box nobody answers, and the program saves its list and ends.
TEST(SessionEnd, ReadOnlySettingsNeitherHoldUpTheEndNorLoseTheList) {
    const XDisplay display;
    ASSERT_TRUE(display.Started()) << display.Error().toStdString();
    const QByteArray settings = "[Cas]\r\nLeft=1\r\n";
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ProgramCopy copy(display);
        ASSERT_TRUE(copy.Copied());
        ASSERT_TRUE(WriteAll(copy.Settings(), settings));
        ASSERT_TRUE(QFile::setPermissions(copy.Settings(), QFileDevice::ReadOwner));
        // Line feeds alone: the list written back has CR LF, so a save shows.
        ASSERT_TRUE(WriteAll(copy.List(), "/m/a.mp3\n/m/b.wav\n"));

        copy.Start();
        ASSERT_TRUE(display.WaitForWindow(QStringLiteral("Somnivo"), 20000)) << signal;
        ASSERT_EQ(::kill(static_cast<pid_t>(copy.Process().processId()), signal), 0);
        ASSERT_TRUE(copy.Process().waitForFinished(2000))
            << "still running after signal " << signal;

        EXPECT_EQ(copy.Process().exitStatus(), QProcess::NormalExit) << signal;
        const QString errors = QString::fromLocal8Bit(copy.Process().readAllStandardError());
        EXPECT_TRUE(errors.contains(QStringLiteral("Unable to write to ") + copy.Settings()))
            << errors.toStdString();
        EXPECT_EQ(ReadAll(copy.List()), "/m/a.mp3\r\n/m/b.wav\r\n") << signal;
        EXPECT_EQ(ReadAll(copy.Settings()), settings) << signal;
    }
}

// The session ends on a full disk: neither file is emptied or replaced, and both failed saves
// are told on standard error.
TEST(SessionEnd, FullDiskLeavesBothFilesAsTheyWere) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << SmallDisk::kWhyNot;
    }
    const XDisplay display;
    ASSERT_TRUE(display.Started()) << display.Error().toStdString();
    ProgramCopy copy(display, ProgramCopy::Disk::Small);
    ASSERT_TRUE(copy.Copied());
    const QByteArray settings = "[Cas]\r\nLeft=1\r\n";
    const QByteArray list = "/m/a.mp3\n/m/b.wav\n";
    ASSERT_TRUE(WriteAll(copy.Settings(), settings));
    ASSERT_TRUE(WriteAll(copy.List(), list));

    copy.Start();
    ASSERT_TRUE(display.WaitForWindow(QStringLiteral("Somnivo"), 20000));
    ASSERT_TRUE(copy.FillDisk());
    ASSERT_EQ(::kill(static_cast<pid_t>(copy.Process().processId()), SIGTERM), 0);
    ASSERT_TRUE(copy.Process().waitForFinished(2000));

    EXPECT_EQ(copy.Process().exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromLocal8Bit(copy.Process().readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("Unable to write to ") + copy.Settings()))
        << errors.toStdString();
    // The system's reason comes in the user's language.
    EXPECT_TRUE(errors.contains(QStringLiteral("Cannot create file \"%1\". ").arg(copy.List())))
        << errors.toStdString();
    EXPECT_EQ(ReadAll(copy.Settings()), settings);
    EXPECT_EQ(ReadAll(copy.List()), list);
}

}  // namespace
