/*
 * Checks PulseVolume and the player's 0 to 255 levels against a private sound server, with pactl
 * as the independent witness. Volumes travel as one packed number with 16 bits for each channel,
 * while the server counts 65536 as full, so the tables also pin down the rounding between the two
 * scales. The fixture starts the server and points PULSE_SERVER at it before the volume object is
 * built. The last test does without that server and shows that a missing or silent one neither
 * throws nor blocks.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>

#include "support/PulseServer.h"
#include "support/ScopedEnv.h"
#include "platform/Volume.h"

namespace {

// The left channel takes the low 16 bits and the right the high ones. Both must be at most 65535,
// or the left would spill into the right.
quint32 Packed(quint32 left, quint32 right) {
    return left | (right << 16);
}

class VolumeTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server_.Running()) << server_.Failure().toStdString(); }

    // The raw volumes of the default sink's two channels as pactl reads them.
    std::pair<int, int> PactlVolume() const {
        QString text;
        EXPECT_TRUE(server_.Pactl(
            {QStringLiteral("get-sink-volume"), QStringLiteral("@DEFAULT_SINK@")}, &text));
        const QRegularExpression channel(QStringLiteral("front-(left|right): (\\d+) "));
        // A channel missing from pactl's text stays -1, which no expected value equals.
        int raw[2] = {-1, -1};
        for (auto it = channel.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            // The comparison serves as the index: false, for left, is 0 and true, for right, is 1.
            raw[match.captured(1) == QLatin1String("right")] = match.captured(2).toInt();
        }
        return {raw[0], raw[1]};
    }

    PulseServer server_;
    // Set after the server is up and before volume_ is built, so that volume_ finds the private
    // server.
    ScopedEnv env_{"PULSE_SERVER", server_.Address().toLocal8Bit()};
    PulseVolume volume_;
};

TEST_F(VolumeTest, WritesBothChannelsAndReadsThemBack) {
    struct Case {
        quint32 packed;
        int pactlLeft;  // PulseAudio's own scale: 65536 is 100 %
        int pactlRight;
        int level;  // what the player reads
    };
    // Scaling from 65535 to 65536 turns 128 × 257 = 32896 into 32896.5, which rounds to 32897. The
    // levels fit the packed number divided by 257 × 65537 and rounded down: with only the right
    // channel full, 4294901760 / 16843009 is just under 255, so 254.
    const Case cases[] = {
        {Packed(128 * 257, 128 * 257), 32897, 32897, 128},
        {Packed(65535, 0), 65536, 0, 0},  // the right channel weighs most
        {Packed(0, 65535), 0, 65536, 254},
        {Packed(65535, 65535), 65536, 65536, 255},
        {Packed(257, 257), 257, 257, 1},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        volume_.SetWaveVolume(c.packed);
        EXPECT_EQ(volume_.WaveVolume(), c.packed);
        EXPECT_EQ(PactlVolume(), std::make_pair(c.pactlLeft, c.pactlRight));
        EXPECT_EQ(ReadWaveVolume(volume_), c.level);
    }
}

TEST_F(VolumeTest, ReadsWhatAnotherProgramSet) {
    struct Case {
        const char* left;
        const char* right;
        quint32 packed;
    };
    // Reading scales the other way: 32768 becomes 32767.5 and rounds up to 32768, while 65535
    // becomes 65534.
    const Case cases[] = {
        {"65536", "32768", Packed(65535, 32768)},
        {"131072", "0", Packed(65535, 0)},  // above 100 % reads as full
        {"1", "65535", Packed(1, 65534)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        ASSERT_TRUE(
            server_.Pactl({QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"),
                           QString::fromLatin1(c.left), QString::fromLatin1(c.right)}));
        EXPECT_EQ(volume_.WaveVolume(), c.packed);
    }
}

TEST_F(VolumeTest, PlayerLevelsSetBothChannelsAlikeAndMidiLeavesThemAlone) {
    // Both ends and the middle of the range, with their neighbours, must come back unchanged after
    // the rounding on the server's scale.
    for (const int level : {0, 1, 127, 128, 254, 255}) {
        SCOPED_TRACE(level);
        SetWaveVolume(volume_, level);
        // The factor 257 spreads the levels over the whole range exactly: 255 × 257 is 65535.
        EXPECT_EQ(volume_.WaveVolume(), Packed(level * 257, level * 257));
        EXPECT_EQ(ReadWaveVolume(volume_), level);
        // 255 - level is never equal to level, so a MIDI write that reached the sink would show in
        // the next check.
        SetMidiVolume(volume_, 255 - level);  // no MIDI output of its own
        EXPECT_EQ(ReadWaveVolume(volume_), level);
    }
    SetWaveVolume(volume_, 255);
    EXPECT_EQ(PactlVolume(), std::make_pair(65536, 65536));
}

// A socket that takes connections and never says a word.
class SilentSocket {
  public:
    explicit SilentSocket(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        // The address starts out zeroed and the last byte is left alone, so the path stays
        // terminated even if it is cut short.
        std::strncpy(address.sun_path, native.constData(), sizeof address.sun_path - 1);
        // Each step runs only if the one before it succeeded. After listen the kernel completes
        // connections by itself, so a client gets through and then waits for an answer that does
        // not come.
        listening_ = fd_ >= 0 &&
                     ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(fd_, 8) == 0;
    }
    ~SilentSocket() { ::close(fd_); }
    bool Listening() const { return listening_; }

  private:
    int fd_;
    bool listening_ = false;
};

// No server, or one that never answers: reading gives 0, writing does nothing, and both return.
TEST(VolumeWithoutServer, ReadsZeroAndWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const SilentSocket silent(dir.path() + QStringLiteral("/silent"));
    ASSERT_TRUE(silent.Listening());
    // The first path has no socket, so connecting fails at once; the second connects but gets no
    // reply, so only a time limit in the client can end the wait.
    const QString servers[] = {
        QStringLiteral("unix:") + dir.path() + QStringLiteral("/none"),
        QStringLiteral("unix:") + dir.path() + QStringLiteral("/silent"),
    };
    for (const QString& address : servers) {
        SCOPED_TRACE(address.toStdString());
        // Set before the volume object exists, so the address holds whenever it connects.
        ScopedEnv env("PULSE_SERVER", address.toLocal8Bit());
        PulseVolume volume;
        EXPECT_EQ(volume.WaveVolume(), 0u);
        EXPECT_EQ(ReadWaveVolume(volume), 0);
        EXPECT_NO_THROW(SetWaveVolume(volume, 200));
        EXPECT_NO_THROW(SetMidiVolume(volume, 200));
    }
}

}  // namespace
