// The engine's own stream volume on a private sound server: the stream moves, the sink never.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <cmath>

#include "platform/MediaPlayer.h"
#include "support/MediaFixtures.h"
#include "support/PulseServer.h"
#include "support/ScopedEnv.h"

namespace {

// The server keeps volumes on the cubic scale: a linear volume v is 65536 × ∛v.
int RawOf(double linear) {
    return static_cast<int>(std::lround(65536 * std::cbrt(linear)));
}

class StreamVolumeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running()) << server_.Failure().toStdString();
        QString error;
        const QString dir = MediaFixtureDir(&error);
        ASSERT_FALSE(dir.isEmpty()) << error.toStdString();
        player_.SetFileName(dir + QStringLiteral("/tone.wav"));
        sinkBefore_ = server_.SinkVolume();
        ASSERT_GT(sinkBefore_, 0);
    }

    // The stream's volume once the server shows `raw` (a few seconds at most), else what it shows.
    int StreamShows(int raw) const {
        QElapsedTimer timer;
        timer.start();
        int shown = server_.StreamVolume();
        while (std::abs(shown - raw) > 2 && timer.elapsed() < 3000) {
            QThread::msleep(20);
            shown = server_.StreamVolume();
        }
        return shown;
    }

    PulseServer server_;
    ScopedEnv env_{"PULSE_SERVER", server_.Address().toLocal8Bit()};
    MediaPlayer player_{MediaOutput::System};
    int sinkBefore_ = -1;
};

TEST_F(StreamVolumeTest, MovesTheStreamAndNeverTheSink) {
    player_.SetStreamVolume(0.5);  // before there is a stream: kept for it
    player_.Open();
    EXPECT_NEAR(StreamShows(RawOf(0.5)), RawOf(0.5), 2);
    for (double linear : {0.25, 0.001, 0.0, 1.0}) {
        player_.SetStreamVolume(linear);
        EXPECT_NEAR(StreamShows(RawOf(linear)), RawOf(linear), 2) << linear;
        EXPECT_NEAR(player_.StreamVolume(), linear, 0.001) << linear;
        EXPECT_EQ(server_.SinkVolume(), sinkBefore_) << linear;
    }
}

TEST_F(StreamVolumeTest, ReadsTheVolumeAMixerGaveTheStream) {
    player_.Open();
    ASSERT_EQ(StreamShows(65536), 65536);
    QString inputs;
    ASSERT_TRUE(server_.Pactl(
        {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}, &inputs));
    const QString id = inputs.section(QLatin1Char('\t'), 0, 0).trimmed();
    ASSERT_TRUE(server_.Pactl(
        {QStringLiteral("set-sink-input-volume"), id, QString::number(RawOf(0.125))}));
    QElapsedTimer timer;
    timer.start();
    while (std::abs(player_.StreamVolume() - 0.125) > 0.001 && timer.elapsed() < 3000) {
        QThread::msleep(20);
    }
    EXPECT_NEAR(player_.StreamVolume(), 0.125, 0.001);
}

}  // namespace
