// A media system without any plug-ins: no file can be played, and that says nothing about the
// files. GStreamer reads its environment once, when it starts, so the case runs in a child
// process of this test program started with that environment.
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QProcess>
#include <functional>

#include "app/PlayerFixture.h"

namespace {

// Set by the parent test in the child's environment; its presence, not its value, tells the
// fixture that it runs in the child.
constexpr char kChildMark[] = "SOMNIVO_TEST_BROKEN_MEDIA_SYSTEM";
const QString kIdle = QStringLiteral("Přehrávač MP3 WAV WMA MID AVI MPEG");

class BrokenMediaSystemChild : public PlayerFixture {
  protected:
    // In an ordinary run of the whole program the skip returns before the player is set up, and
    // googletest then leaves out the test body.
    void SetUp() override {
        if (!qEnvironmentVariableIsSet(kChildMark)) {
            GTEST_SKIP() << "runs in the child of BrokenMediaSystem";
        }
        PlayerFixture::SetUp();
    }
};

TEST_F(BrokenMediaSystemChild, PlayAndTheFileCheckKeepTheListAndSayWhyOnce) {
    Load({"tone.wav", "bare-cbr-44k-stereo.mp3", "tune.mid"});
    const QList<QByteArray> paths = Tracks().Paths();
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Play", [&] { Main().PlayClick(); }},
        {"Next", [&] { Panel().NextClick(); }},
        {"file check", [&] { Form2().ClearBadFiles1->trigger(); }},
    };
    // The three actions run one after another on the same window, so a list emptied by the first
    // would show up in the later ones too. Errors are cleared each time to count one message per
    // action.
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        dialogs.errors.clear();
        act();
        EXPECT_EQ(Tracks().Paths(), paths);
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(dialogs.errors[0].startsWith("The media system is not usable: "))
            << dialogs.errors[0].toStdString();
        EXPECT_FALSE(ThePlayer().TrackLoaded());
        EXPECT_FALSE(ThePlayer().IsPlaying());
        EXPECT_FALSE(MP().IsOpen());
        EXPECT_EQ(Title(), kIdle);
        EXPECT_FALSE(Form2().GroupBox1->isVisible());
    }
    for (MediaOutput output : {MediaOutput::Null, MediaOutput::Probe}) {
        MediaPlayer engine(output);
        engine.SetNativeFileName(paths[0]);
        EXPECT_THROW(engine.Open(), MediaSystemError);
    }
}

TEST(BrokenMediaSystem, NeitherPlayNorTheFileCheckEmptiesTheList) {
    QString error;
    const QString fixtures = MediaFixtureDir(&error);  // the child could not make them
    ASSERT_FALSE(fixtures.isEmpty()) << error.toStdString();
    QTemporaryDir temp;
    // With a registry file of its own, the child neither takes plug-ins from the user's GStreamer
    // cache nor writes to it.
    QFile registry(temp.filePath(QStringLiteral("registry.bin")));
    ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
    registry.close();
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("plugins")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GST_REGISTRY"), registry.fileName());
    env.insert(QStringLiteral("GST_PLUGIN_PATH"), temp.filePath(QStringLiteral("plugins")));
    // This variable replaces the default system directories, while GST_PLUGIN_PATH only adds to
    // them, so both point at the empty folder.
    env.insert(QStringLiteral("GST_PLUGIN_SYSTEM_PATH"), temp.filePath(QStringLiteral("plugins")));
    env.insert(QStringLiteral("SOMNIVO_MEDIA_FIXTURES"), fixtures);
    env.insert(QString::fromLatin1(kChildMark), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter names the child fixture alone; the parent test does not match it, so the child
    // starts no further process.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=BrokenMediaSystemChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code is also 0 when the test was skipped or the filter matched nothing, so the
    // count proves that it ran. A second test in the child fixture would change this line.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

}  // namespace
