// The engine's video output on a private X server and sound server: pictures get a window of
// the media system's own, and a file without pictures loads nothing of the video output.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <string>

#include "platform/MediaPlayer.h"
#include "support/MediaFixtures.h"
#include "support/PulseServer.h"
#include "support/ScopedEnv.h"
#include "support/XDisplay.h"

namespace {

// The plugins of the window sinks the engine may choose.
const char* const kWindowSinkPlugins[] = {"xvimagesink", "ximagesink", "opengl", "waylandsink"};

// Their names, one after another.
std::string LoadedWindowSinkPlugins() {
    QStringList loaded;
    for (const char* name : kWindowSinkPlugins) {
        // Looking a plugin up in the registry does not load it, so the question does not disturb
        // the answer. It may be null where the plugin is not installed.
        GstPlugin* plugin = gst_registry_find_plugin(gst_registry_get(), name);
        if (plugin && gst_plugin_is_loaded(plugin)) {
            loaded << QString::fromLatin1(name);
        }
        // The lookup hands over a reference, which has to be given back whether or not the plugin
        // is loaded.
        if (plugin) {
            gst_object_unref(plugin);
        }
    }
    return loaded.join(QLatin1Char(' ')).toStdString();
}

class VideoOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(display_.Started()) << display_.Error().toStdString();
        ASSERT_TRUE(server_.Running()) << server_.Failure().toStdString();
        QString error;
        dir_ = MediaFixtureDir(&error);
        ASSERT_FALSE(dir_.isEmpty()) << error.toStdString();
    }

    void Play(const char* name) {
        player_.SetFileName(dir_ + QLatin1Char('/') + name);
        player_.Open();
        player_.Play();
    }

    // Polls every 20 ms for up to five seconds. The condition is asked once more at the end, so it
    // must bear being called again after it has been true.
    bool Eventually(const std::function<bool()>& condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 5000) {
            QThread::msleep(20);
        }
        return condition();
    }

    XDisplay display_;
    // The order of these members matters: each server runs before its address goes into the
    // environment, and the player comes last so that it finds both.
    ScopedEnv displayEnv_{"DISPLAY", display_.Environment().value("DISPLAY").toLocal8Bit()};
    PulseServer server_;
    ScopedEnv pulseEnv_{"PULSE_SERVER", server_.Address().toLocal8Bit()};
    QString dir_;
    MediaPlayer player_{MediaOutput::System};
};

// Plugins stay loaded for the life of the process, so this holds only if no pictures were played
// in it before.
TEST_F(VideoOutputTest, ASoundFileLoadsNoWindowSink) {
    Play("tone.mp3");
    // Waits for the sound to reach the server; checked earlier, the list could be empty just
    // because nothing had been set up yet.
    ASSERT_TRUE(Eventually([this] { return server_.TakesAStream(); }));
    EXPECT_EQ(LoadedWindowSinkPlugins(), "");
}

TEST_F(VideoOutputTest, PicturesShowInAWindowOfTheMediaSystem) {
    for (const char* name : {"clip.avi", "clip.mpg", "picture.avi"}) {
        Play(name);
        EXPECT_TRUE(display_.WaitForWindowOfClass(QStringLiteral("GStreamer"), 5000)) << name;
        EXPECT_NE(LoadedWindowSinkPlugins(), "") << name;
        // Closed before the next file, whose wait could otherwise be met by this file's window.
        player_.Close();
    }
}

}  // namespace
