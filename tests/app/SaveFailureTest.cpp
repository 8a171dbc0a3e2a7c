/*
 * Makes three kinds of save fail in four ways and checks that the old file survives and the
 * failure is reported. Each case writes an old file, opens the windows, adds a track so there is
 * something new to save, sets the failure up and then saves. Prepare covers the failures that live
 * in the file system, while the write error is a process-wide limit held just for the length of
 * Save.
 */
#include <sys/resource.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <csignal>
#include <optional>
#include <tuple>

#include "app/MainWindowFixture.h"
#include "platform/Error.h"
#include "playlist/TForm2.h"
#include "support/CaughtWarnings.h"
#include "support/FileBytes.h"
#include "support/ScopedEnv.h"
#include "support/SmallDisk.h"
#include "support/SpecialFiles.h"

namespace {

enum class Failure { FullDisk, WriteError, ReadOnly, NoPermissions };
enum class OwnFile { Settings, AutoPlayList, SavedList };

struct FailureCase {
    const char* name;
    Failure failure;
    const char* reason;  // the system's, as the list's report gives it
};

// The last two rows share one reason because both missing write permission and mode 0000 give
// EACCES; "File too large" is the text of the EFBIG that FileSizeLimit provokes.
const FailureCase kFailures[] = {
    {"FullDisk", Failure::FullDisk, "No space left on device"},
    {"WriteError", Failure::WriteError, "File too large"},
    {"ReadOnly", Failure::ReadOnly, "Permission denied"},
    {"NoPermissions", Failure::NoPermissions, "Permission denied"},
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

// Writes of more than `bytes` into any file fail with EFBIG while the object lives.
class FileSizeLimit {
  public:
    // Exceeding the limit raises SIGXFSZ, which by default kills the process, so it is ignored
    // first and write() returns the error instead. The old handler is kept for the destructor.
    explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        // Lowers just the soft limit; the hard one stays, so an unprivileged process may raise the
        // soft limit back afterwards.
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // Lifts the limit before the handler returns, so no write can meet the default, fatal action
    // while the limit still holds.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*handler_)(int);
};

// The program's windows with all their files in the test's folder, which may be a small disk.
class SaveFailure : public MainWindowFixture,
                    public ::testing::WithParamInterface<std::tuple<FailureCase, OwnFile>> {
  protected:
    QString PathOf(OwnFile file) const {
        switch (file) {
            case OwnFile::Settings:
                return SettingsPath();
            case OwnFile::AutoPlayList:
                return folder.filePath(QStringLiteral("state/somnivo/PlayList.plf"));
            case OwnFile::SavedList:
                return folder.filePath(QStringLiteral("moje.plf"));
        }
        return {};
    }
    // Sets the failure up on `path`.
    bool Prepare(Failure failure, const QString& path) {
        switch (failure) {
            case Failure::FullDisk:
                return disk_->Fill();
            case Failure::WriteError:
                // Nothing to set up on the path: Save holds the limit itself, since it would also
                // hit the files the test writes.
                return true;
            case Failure::ReadOnly:
                return QFile::setPermissions(
                    path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
            case Failure::NoPermissions:
                return QFile::setPermissions(path, {});
        }
        return false;
    }
    // Saves the file the way the program does; gives the error a save raises.
    QString Save(OwnFile file, Failure failure) {
        std::optional<FileSizeLimit> limit;
        if (failure == Failure::WriteError) {
            // Four bytes is less than the new track's path alone, so a save can start writing but
            // cannot finish.
            limit.emplace(4);
        }
        switch (file) {
            case OwnFile::Settings:
                Main().show();
                Main().close();
                return {};
            case OwnFile::AutoPlayList:
                // The automatic list is saved while the windows are destroyed, so there is no call
                // to return an error from; the test looks for a warning instead.
                windows.reset();
                return {};
            case OwnFile::SavedList:
                dialogs.saveFile = PathOf(file);
                try {
                    windows->playlist->Savelist1Click();
                } catch (const AppError& error) {
                    return error.Text();
                }
                return {};
        }
        return {};
    }

    // Engaged in the FullDisk cases alone; Fill is called on it through Prepare, which therefore
    // needs the disk mounted first.
    std::optional<SmallDisk> disk_;
    // Built after the base class, whose folder it uses, and before the test body makes the
    // windows, so the automatic list lands in the test's folder.
    const ScopedEnv state_{"XDG_STATE_HOME", QFile::encodeName(folder.filePath("state"))};
};

// Whatever keeps a save from putting every byte on the disk, the old file stays as it was, no
// temporary file is left beside it, and the failure is reported where that save reports.
TEST_P(SaveFailure, LeavesTheOldFileByteForByteAndIsReported) {
    const auto [c, file] = GetParam();
    if (c.failure == Failure::NoPermissions && ::geteuid() != 0) {
        GTEST_SKIP() << "only root reads a file of mode 0000, and only root could write it";
    }
    // Mounted before any folder or file is made, because a mount over them would hide them.
    if (c.failure == Failure::FullDisk && !disk_.emplace(folder.path()).Mounted()) {
        GTEST_SKIP() << SmallDisk::kWhyNot;
    }
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("state/somnivo"))));
    const QString path = PathOf(file);
    const QByteArray old = file == OwnFile::Settings ? "[Cas]\r\nLeft=1\r\n" : "/m/old.mp3\r\n";
    ASSERT_TRUE(WriteAll(path, old));
    // Makes the windows, which the next line reaches through the fixture's pointer.
    Main();
    windows->playlist->Tracks().AppendTrack("/m/new.mp3");
    ASSERT_TRUE(Prepare(c.failure, path));
    // Taken after Prepare, so the permissions it changes do not count as a change made by the
    // save.
    const QString before = Fingerprint(path);

    const CaughtWarnings warnings;
    const QString raised = Save(file, c.failure);

    EXPECT_EQ(Fingerprint(path).toStdString(), before.toStdString());
    EXPECT_EQ(ReadAll(path), old);
    const QFileInfo info(path);
    // The pattern needs a further dot after the full name: for moje.plf it finds moje.plf.abc but
    // not moje.plf itself. Hidden and system entries are included so that no leftover escapes the
    // listing.
    EXPECT_EQ(QDir(info.path())
                  .entryList({info.fileName() + QStringLiteral(".*")},
                             QDir::Files | QDir::Hidden | QDir::System),
              QStringList());
    const QString listReport = QStringLiteral("Cannot create file \"%1\". %2").arg(path, c.reason);
    switch (file) {
        // The settings report names the path without the system's reason, and goes to the error
        // dialog.
        case OwnFile::Settings:
            EXPECT_EQ(dialogs.errors.join('\n').toStdString(),
                      ("Unable to write to " + path + ".").toStdString());
            break;
        case OwnFile::AutoPlayList:
            EXPECT_EQ(warnings.Texts().join('\n').toStdString(), listReport.toStdString());
            break;
        case OwnFile::SavedList:
            EXPECT_EQ(raised.toStdString(), listReport.toStdString());
            break;
    }
}

// Builds names such as FullDisk_SavedList. The array is indexed by the enum's value, so its order
// has to follow OwnFile.
std::string CaseName(const ::testing::TestParamInfo<SaveFailure::ParamType>& info) {
    static const char* const kFiles[] = {"Settings", "AutoPlayList", "SavedList"};
    return std::string(std::get<0>(info.param).name) + "_" +
           kFiles[static_cast<int>(std::get<1>(info.param))];
}

// Four failures times three files give twelve cases.
INSTANTIATE_TEST_SUITE_P(Table, SaveFailure,
                         ::testing::Combine(::testing::ValuesIn(kFailures),
                                            ::testing::Values(OwnFile::Settings,
                                                              OwnFile::AutoPlayList,
                                                              OwnFile::SavedList)),
                         CaseName);

}  // namespace
