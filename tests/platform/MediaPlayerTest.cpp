#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>

#include "platform/Error.h"
#include "platform/MediaPlayer.h"
#include "support/MediaFixtures.h"
#include "support/NamedPipe.h"
#include "support/ScopedEnv.h"

namespace {

constexpr qint64 kLengthTolerance = 100;

struct Playable {
    const char* name;
    qint64 length;  // ms, as long as the fixture was made; 0: as long as the media system reckons
};

// An MPEG program stream's length is reckoned from the last time stamp found near its end, and
// which stream and picture carry that one depends on how large the encoder made each picture:
// on another processor the same fixture is reckoned up to a few pictures shorter.
const Playable kPlayable[] = {
    {"tone.mp3", 2000},    {"tone.wav", 2000}, {"tone.wma", 2000},
    {"tune.mid", 2000},    {"tune.rmi", 2000}, {"clip.avi", 2000},
    {"clip.mpg", 0},       {"clip.mpeg", 0},   {"cut.wav", 500},  // its header claims 2 s
    {"picture.avi", 2000},                                        // no sound
};

// The length the media system's own discoverer gives the file, in ms; -1 when it gives none.
qint64 ReckonedLength(const QString& path) {
    GstDiscoverer* discoverer = gst_discoverer_new(5 * GST_SECOND, nullptr);
    if (discoverer == nullptr) {
        return -1;
    }
    gchar* uri = gst_filename_to_uri(QFile::encodeName(path).constData(), nullptr);
    GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri, nullptr);
    const qint64 length =
        info ? static_cast<qint64>(gst_discoverer_info_get_duration(info) / GST_MSECOND) : -1;
    if (info) {
        gst_discoverer_info_unref(info);
    }
    g_free(uri);
    g_object_unref(discoverer);
    return length;
}

// Nothing to play: no bytes, bytes of no known type, a directory, no file, nothing to hear or see.
const char* const kUnplayable[] = {"empty.mp3", "noise.mp3", "x.mp3", "missing.mp3",
                                   "subtitles.srt"};

// Every output without a device keeps the one contract.
class MediaPlayerTest : public ::testing::TestWithParam<MediaOutput> {
  protected:
    void SetUp() override {
        // Some cases reach the media system's registry before any engine has opened a file.
        gst_init(nullptr, nullptr);
        QString error;
        dir_ = MediaFixtureDir(&error);
        ASSERT_FALSE(dir_.isEmpty()) << error.toStdString();
    }

    QString Path(const char* name) const { return dir_ + QLatin1Char('/') + name; }

    qint64 ExpectedLength(const Playable& file) const {
        if (file.length > 0) {
            return file.length;
        }
        const qint64 reckoned = ReckonedLength(Path(file.name));
        EXPECT_NEAR(reckoned, 2000, 500) << "the fixture is not what it was made to be";
        return reckoned;
    }

    void Open(const QString& path) {
        player_.SetFileName(path);
        player_.Open();
    }

    // Reads the engine until `condition` holds; false when it does not within a few seconds.
    static bool Eventually(const std::function<bool()>& condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > 5000) {
                return false;
            }
            QThread::msleep(20);
        }
        return true;
    }

    // Reads the position twice with playing time between: a standing engine gives the same.
    qint64 StandingPosition() {
        const qint64 before = player_.Position();
        QThread::msleep(300);
        EXPECT_EQ(player_.Position(), before);
        return before;
    }

    QString dir_;
    MediaPlayer player_{GetParam()};
};

TEST_P(MediaPlayerTest, OpensEveryTypeAtTheStartWithItsLength) {
    // Twice round with the one engine: opening closes what was open before.
    for (int round = 0; round < 2; ++round) {
        for (const Playable& file : kPlayable) {
            SCOPED_TRACE(file.name);
            ASSERT_NO_THROW(Open(Path(file.name)));
            EXPECT_TRUE(player_.IsOpen());
            EXPECT_EQ(player_.Position(), 0);
            EXPECT_NEAR(player_.Length(), ExpectedLength(file), kLengthTolerance);
        }
    }
}

TEST_P(MediaPlayerTest, RefusesWhatCannotPlayNamingTheFileAndLeavesNothingOpen) {
    for (const char* name : kUnplayable) {
        SCOPED_TRACE(name);
        Open(Path("tone.wav"));
        player_.SetFileName(Path(name));
        try {
            player_.Open();
            ADD_FAILURE() << "opened";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.Text().contains(Path(name))) << e.Text().toStdString();
        }
        EXPECT_FALSE(player_.IsOpen());
        EXPECT_EQ(player_.Position(), 0);
        EXPECT_THROW(player_.Length(), AppError);
        EXPECT_EQ(player_.FileName(), Path(name));
    }
}

TEST_P(MediaPlayerTest, MovesAndPlaysEveryTypeToTheEnd) {
    for (const Playable& file : kPlayable) {
        SCOPED_TRACE(file.name);
        Open(Path(file.name));
        const qint64 length = player_.Length();
        player_.SetPosition(length / 2);
        EXPECT_NEAR(player_.Position(), length / 2, 5);

        player_.SetPosition(length - 300);
        EXPECT_FALSE(player_.Ended());
        player_.Play();
        EXPECT_TRUE(Eventually([&] { return player_.Ended(); }))
            << player_.Position() << " of " << player_.Length();
        // The end stays the end: the position does not run past the length or back.
        QThread::msleep(100);
        EXPECT_EQ(player_.Position(), player_.Length());
        EXPECT_NEAR(player_.Length(), ExpectedLength(file), kLengthTolerance);
        player_.SetPosition(0);
        EXPECT_FALSE(player_.Ended());
    }
}

TEST_P(MediaPlayerTest, PlayAtTheEndStartsAgainFromTheBeginning) {
    Open(Path("tone.wav"));
    player_.SetPosition(player_.Length() + 5000);
    EXPECT_EQ(player_.Position(), player_.Length());
    player_.Play();
    ASSERT_TRUE(Eventually([&] { return player_.Position() > 0; }));
    EXPECT_LT(player_.Position(), player_.Length() / 2);
}

TEST_P(MediaPlayerTest, PauseHoldsAndResumesWherePaused) {
    Open(Path("tone.wav"));
    player_.Play();
    ASSERT_TRUE(Eventually([&] { return player_.Position() >= 200; }));
    player_.Pause();
    const qint64 paused = StandingPosition();
    player_.Pause();
    EXPECT_TRUE(Eventually([&] { return player_.Position() > paused; }));
    EXPECT_LT(player_.Position(), player_.Length());
}

TEST_P(MediaPlayerTest, StopStandsStillWithTheFileOpenAndPauseLeavesItSo) {
    Open(Path("tone.wav"));
    player_.Play();
    ASSERT_TRUE(Eventually([&] { return player_.Position() >= 200; }));
    player_.Stop();
    EXPECT_TRUE(player_.IsOpen());
    const qint64 stopped = StandingPosition();
    EXPECT_GE(stopped, 200);
    player_.Pause();  // not playing: nothing to pause or resume
    StandingPosition();
    EXPECT_NEAR(player_.Length(), 2000, kLengthTolerance);
    player_.Play();
    EXPECT_TRUE(Eventually([&] { return player_.Position() > stopped; }));
}

TEST_P(MediaPlayerTest, WritingThePositionStandsThereWithinTheFile) {
    Open(Path("tone.wav"));
    player_.Play();
    ASSERT_TRUE(Eventually([&] { return player_.Position() >= 100; }));
    struct Case {
        qint64 written;
        qint64 read;
    };
    const Case cases[] = {{1500, 1500}, {0, 0}, {-40, 0}, {9000, 2000}, {700, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        player_.SetPosition(c.written);
        EXPECT_EQ(StandingPosition(), c.read);
    }
}

TEST_P(MediaPlayerTest, NothingOpenRefusesAllButPositionAndClose) {
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"Play", [&] { player_.Play(); }},     {"Pause", [&] { player_.Pause(); }},
        {"Stop", [&] { player_.Stop(); }},     {"SetPosition", [&] { player_.SetPosition(10); }},
        {"Length", [&] { player_.Length(); }},
    };
    for (int closed = 0; closed < 2; ++closed) {  // never opened, then opened and closed
        for (const auto& [name, call] : refused) {
            EXPECT_THROW(call(), AppError) << name;
        }
        EXPECT_EQ(player_.Position(), 0);
        EXPECT_NO_THROW(player_.Close());
        Open(Path("tone.wav"));
        player_.Play();
        player_.Close();
    }
    player_.SetFileName(QString());
    EXPECT_THROW(player_.Open(), AppError);
}

// Names are file-system bytes: URI-special characters and bytes that are not UTF-8 must
// reach the file unchanged.
TEST_P(MediaPlayerTest, OpensFilesWhateverTheirNames) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray tempDir = QFile::encodeName(temp.path()) + '/';
    const QByteArray names[] = {
        "a #1 100% b.wav",
        "%20%2F?.wav",
        "P\xc5\x99\xc3\xadli\xc5\xa1 \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd.wav",  // UTF-8 Czech
        "ne-UTF-8 \xe9\xff.wav",
    };
    const QByteArray source = QFile::encodeName(Path("tone.wav"));
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray path = tempDir + name;
        ASSERT_EQ(::link(source.constData(), path.constData()), 0);
        player_.SetNativeFileName(path);
        ASSERT_NO_THROW(player_.Open());
        EXPECT_NEAR(player_.Length(), 2000, kLengthTolerance);
        EXPECT_EQ(player_.NativeFileName(), path);
        player_.SetNativeFileName(path + ".missing");
        EXPECT_THROW(player_.Open(), AppError);
        player_.Close();
        ::unlink(path.constData());  // QTemporaryDir cannot name what is not UTF-8
    }
}

// With the decoder taken out of the registry the error says that a plug-in is missing.
TEST_P(MediaPlayerTest, MissingDecoderIsNamedInTheError) {
    GstPluginFeature* decoder = gst_registry_lookup_feature(gst_registry_get(), "avdec_wmav2");
    ASSERT_NE(decoder, nullptr);
    const guint rank = gst_plugin_feature_get_rank(decoder);
    gst_plugin_feature_set_rank(decoder, GST_RANK_NONE);
    MediaPlayer player(GetParam());
    player.SetFileName(Path("tone.wma"));
    QString text;
    try {
        player.Open();
    } catch (const AppError& e) {
        text = e.Text();
    }
    gst_plugin_feature_set_rank(decoder, rank);
    gst_object_unref(decoder);
    EXPECT_TRUE(text.contains(Path("tone.wma"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("plug-in"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Windows Media"))) << text.toStdString();
}

// Takes an element out of the media system's choice while it lives.
class ElementWithdrawn {
  public:
    explicit ElementWithdrawn(const char* name)
        : feature_(gst_registry_lookup_feature(gst_registry_get(), name)) {
        if (feature_) {
            rank_ = gst_plugin_feature_get_rank(feature_);
            gst_plugin_feature_set_rank(feature_, GST_RANK_NONE);
        }
    }
    ~ElementWithdrawn() {
        if (feature_) {
            gst_plugin_feature_set_rank(feature_, rank_);
            gst_object_unref(feature_);
        }
    }
    ElementWithdrawn(const ElementWithdrawn&) = delete;
    ElementWithdrawn& operator=(const ElementWithdrawn&) = delete;
    bool Found() const { return feature_ != nullptr; }

  private:
    GstPluginFeature* feature_;
    guint rank_ = 0;
};

// Without its parser or its synthesizer a MIDI file cannot play, so it does not open.
TEST_P(MediaPlayerTest, RefusesMidiWithoutItsParserOrSynthesizer) {
    const std::pair<const char*, const char*> cases[] = {
        {"tune.mid", "fluiddec"},
        {"tune.rmi", "fluiddec"},
        {"tune.mid", "midiparse"},
        {"tune.rmi", "midiparse"},
    };
    for (const auto& [file, element] : cases) {
        SCOPED_TRACE(std::string(file) + " without " + element);
        ElementWithdrawn withdrawn(element);
        ASSERT_TRUE(withdrawn.Found());
        MediaPlayer player(GetParam());
        player.SetFileName(Path(file));
        try {
            player.Open();
            ADD_FAILURE() << "opened";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.Text().contains(Path(file))) << e.Text().toStdString();
        }
        EXPECT_FALSE(player.IsOpen());
    }
}

// A decoder of whole MIDI files of the kind other programs' packages bring, ranked above every
// other: it takes the file and never puts anything out.
struct SwallowingMidiDecoder {
    GstElement parent;
};
struct SwallowingMidiDecoderClass {
    GstElementClass parent;
};
G_DEFINE_TYPE(SwallowingMidiDecoder, swallowing_midi_decoder, GST_TYPE_ELEMENT)

GstStaticPadTemplate kMidiIn = GST_STATIC_PAD_TEMPLATE(
    "sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("audio/midi; audio/riff-midi"));
GstStaticPadTemplate kSoundOut =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS("audio/x-raw"));

void swallowing_midi_decoder_class_init(SwallowingMidiDecoderClass* type) {
    auto* element = GST_ELEMENT_CLASS(type);
    gst_element_class_add_static_pad_template(element, &kMidiIn);
    gst_element_class_add_static_pad_template(element, &kSoundOut);
    gst_element_class_set_static_metadata(element, "Swallowing MIDI decoder", "Codec/Decoder/Audio",
                                          "Takes MIDI, gives nothing", "-");
}

void swallowing_midi_decoder_init(SwallowingMidiDecoder* self) {
    GstPad* in = gst_pad_new_from_static_template(&kMidiIn, "sink");
    gst_pad_set_chain_function(in, [](GstPad*, GstObject*, GstBuffer* buffer) {
        gst_buffer_unref(buffer);
        return GST_FLOW_OK;
    });
    gst_element_add_pad(GST_ELEMENT(self), in);
    gst_element_add_pad(GST_ELEMENT(self), gst_pad_new_from_static_template(&kSoundOut, "src"));
}

// Whatever else decodes MIDI files on the computer, they open through their parser and the
// synthesizer, the way they were tried.
TEST_P(MediaPlayerTest, MidiOpensThroughItsParserWhateverElseIsInstalled) {
    ASSERT_TRUE(gst_element_register(nullptr, "swallowingmididec", GST_RANK_PRIMARY + 100,
                                     swallowing_midi_decoder_get_type()));
    for (const char* name : {"tune.mid", "tune.rmi"}) {
        SCOPED_TRACE(name);
        MediaPlayer player(GetParam());
        player.SetFileName(Path(name));
        EXPECT_NO_THROW(player.Open());
        EXPECT_TRUE(player.IsOpen());
        EXPECT_NEAR(player.Length(), 2000, kLengthTolerance);
    }
}

// Openings begun one after another while the first is still on its way: only the last file
// asked for is announced, opened or failed, and the window never waits for any of them.
TEST_P(MediaPlayerTest, BeginOpenAnnouncesOnlyTheLastFileAskedFor) {
    QTemporaryDir temp;
    const NamedPipe pipe(QFile::encodeName(temp.filePath(QStringLiteral("x.mp3"))));
    ASSERT_TRUE(pipe.Made());
    struct Case {
        const char* name;
        QList<QByteArray> files;
        bool opens;
    };
    const QByteArray wav = QFile::encodeName(Path("tone.wav"));
    const QByteArray mp3 = QFile::encodeName(Path("tone.mp3"));
    const QByteArray bad = QFile::encodeName(Path("noise.mp3"));
    const Case cases[] = {
        {"one good file", {wav}, true},
        {"good, then bad", {wav, bad}, false},
        {"bad, then good", {bad, mp3}, true},
        {"many, the last good", {wav, bad, mp3, wav, mp3}, true},
        {"a named pipe last", {wav, pipe.Path()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaPlayer player(GetParam());
        QSignalSpy opened(&player, &MediaPlayer::Opened);
        QSignalSpy failed(&player, &MediaPlayer::OpenFailed);
        for (const QByteArray& file : c.files) {
            player.SetNativeFileName(file);
            player.BeginOpen();
            EXPECT_TRUE(player.IsOpening());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !player.IsOpening(); }, 15000));
        QTest::qWait(100);  // nothing more is announced
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        EXPECT_EQ(failed.size(), c.opens ? 0 : 1);
        EXPECT_EQ(player.IsOpen(), c.opens);
        EXPECT_EQ(player.NativeFileName(), c.files.last());
        if (!c.opens) {
            EXPECT_TRUE(failed[0][0].toString().contains(player.FileName()));
            EXPECT_FALSE(failed[0][1].toBool()) << "a file's fault, not the output's";
        }
    }
    EXPECT_EQ(pipe.Releases(), 0);
}

// An MP3 without a length header tells its length only once some of it has played, maybe only
// at its end; until then it plays on, and only the end of the stream ends it.
TEST_P(MediaPlayerTest, Mp3WithoutLengthHeaderPlaysToItsEndAndLearnsItsLength) {
    for (const char* name : {"vbr.mp3", "bare-cbr-44k-stereo.mp3", "bare-cbr-22k-mono.mp3",
                             "bare-vbr-44k-mono.mp3", "bare-vbr-22k-stereo.mp3"}) {
        SCOPED_TRACE(name);
        Open(Path(name));
        player_.Play();
        ASSERT_TRUE(Eventually([&] { return player_.Position() >= 1000; }));
        EXPECT_FALSE(player_.Ended());
        ASSERT_TRUE(Eventually([&] { return player_.Ended(); }));
        EXPECT_EQ(player_.Position(), player_.Length());
        EXPECT_NEAR(player_.Length(), 2000, 300);
    }
}

bool PluginLoaded(const char* name) {
    GstPlugin* plugin = gst_registry_find_plugin(gst_registry_get(), name);
    const bool loaded = plugin && gst_plugin_is_loaded(plugin);
    if (plugin) {
        gst_object_unref(plugin);
    }
    return loaded;
}

// MP3s of every kind are decoded without FFmpeg, whose libraries would stay in memory as long
// as the program runs; a WMA, which only FFmpeg decodes, shows that the check sees it loaded.
TEST_P(MediaPlayerTest, Mp3sPlayWithoutLoadingFfmpeg) {
    if (PluginLoaded("libav")) {
        GTEST_SKIP() << "an earlier test of this process loaded FFmpeg";
    }
    for (const char* name : {"tone.mp3", "vbr.mp3", "bare-cbr-44k-stereo.mp3",
                             "bare-vbr-22k-stereo.mp3", "bare-cbr-22k-mono.mp3"}) {
        SCOPED_TRACE(name);
        Open(Path(name));
        player_.Play();
        ASSERT_TRUE(Eventually([&] { return player_.Position() >= 300; }));
        EXPECT_FALSE(PluginLoaded("libav"));
    }
    Open(Path("tone.wma"));
    EXPECT_TRUE(PluginLoaded("libav"));
}

// mpg123 goes before FFmpeg's MP3 decoder, unless the user ranked the MP3 decoders for the
// media system. The media system applies such a ranking when it starts, before this test sets
// one: what is tried is that the program leaves the ranks alone then.
TEST(MediaPipelines, AUsersOwnRankingOfMp3DecodersStands) {
    gst_init(nullptr, nullptr);
    GstPluginFeature* mpg123 = gst_registry_lookup_feature(gst_registry_get(), "mpg123audiodec");
    GstPluginFeature* ffmpeg = gst_registry_lookup_feature(gst_registry_get(), "avdec_mp3");
    if (mpg123 == nullptr || ffmpeg == nullptr) {
        for (GstPluginFeature* found : {mpg123, ffmpeg}) {
            if (found != nullptr) {
                gst_object_unref(found);
            }
        }
        GTEST_SKIP() << "both decoders are needed";
    }
    const guint original = gst_plugin_feature_get_rank(mpg123);
    struct Case {
        const char* ranks;
        bool mpg123First;
    };
    const Case cases[] = {
        {"", true},
        {"xvimagesink:NONE", true},
        {"avdec_mp3:MAX", false},
        {"xvimagesink:NONE, mpg123audiodec:NONE", false},
    };
    QString error;
    const QString dir = MediaFixtureDir(&error);
    ASSERT_FALSE(dir.isEmpty()) << error.toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranks);
        gst_plugin_feature_set_rank(mpg123, gst_plugin_feature_get_rank(ffmpeg));
        const ScopedEnv ranks("GST_PLUGIN_FEATURE_RANK", c.ranks);
        MediaPlayer player(MediaOutput::Null);
        player.SetFileName(dir + QStringLiteral("/tone.mp3"));
        player.Open();
        EXPECT_EQ(gst_plugin_feature_get_rank(mpg123) > gst_plugin_feature_get_rank(ffmpeg),
                  c.mpg123First);
    }
    gst_plugin_feature_set_rank(mpg123, original);
    gst_object_unref(mpg123);
    gst_object_unref(ffmpeg);
}

// The media system's file source would block on the pipe's open until a writer came.
TEST_P(MediaPlayerTest, RefusesANamedPipeWithoutWaitingForAWriter) {
    QTemporaryDir temp;
    const NamedPipe pipe(QFile::encodeName(temp.filePath(QStringLiteral("x.mp3"))));
    ASSERT_TRUE(pipe.Made());
    player_.SetNativeFileName(pipe.Path());
    EXPECT_THROW(player_.Open(), AppError);
    EXPECT_FALSE(player_.IsOpen());
    EXPECT_EQ(pipe.Releases(), 0);
}

INSTANTIATE_TEST_SUITE_P(Outputs, MediaPlayerTest,
                         ::testing::Values(MediaOutput::Null, MediaOutput::Probe),
                         [](const ::testing::TestParamInfo<MediaOutput>& info) {
                             return info.param == MediaOutput::Null ? "Null" : "Probe";
                         });

}  // namespace
