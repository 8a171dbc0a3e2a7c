// The floor for playing: a bare Qt window with a line of text that plays a file through a plain
// playbin with the media system's default outputs, until the process is ended. What any Qt
// program playing through GStreamer pays, with nothing of ours.
#include <gst/gst.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <cstdio>

int main(int argc, char** argv) {
    gst_init(&argc, &argv);
    if (argc != 2) {
        std::fputs("usage: bare_player FILE\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QLabel window(QFileInfo(QString::fromLocal8Bit(argv[1])).fileName());
    window.resize(359, 426);
    window.show();
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (playbin == nullptr) {
        std::fputs("bare_player: no playbin\n", stderr);
        return 1;
    }
    gchar* uri = gst_filename_to_uri(argv[1], nullptr);
    g_object_set(playbin, "uri", uri, nullptr);
    g_free(uri);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    const int code = app.exec();
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return code;
}
